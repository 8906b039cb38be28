/*
 * Builds a strip that shows a hint text or a given widget, with an optional close button. Both
 * constructors fill a grid layout first and then call ini, which sets the height rules and adds
 * the button outside the layout. A resize therefore has to place the button again by hand.
 */
#include "ZrInfoAreaWidget.h"

#include "ZrBaseWindow.h"
#include "ZrGridLayout.h"
#include "ZrHighDpi.h"
#include "ZrStockIcon.h"
#include "ZrToolButton.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

void ZrInfoAreaLabel::paintEvent(QPaintEvent *event)
{
    {
        // The inner scope ends this painter before the base class paints, as a widget can have
        // just one active painter.
        QPainter painter(this);
        // Spans the full height, not the dirty part, so partial repaints match.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(255, 255, 255, 255));
        gradient.setColorAt(1, QColor(252, 224, 185, 255));
        painter.fillRect(event->rect(), gradient);
    }
    ZrLabel::paintEvent(event);
}

ZrInfoAreaWidget::ZrInfoAreaWidget(ZrWidget &host, const QString &text, bool closable)
    : ZrWidget(nullptr)
{
    m_label = new ZrInfoAreaLabel(text, this);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("background: transparent;border: 1px solid black;padding: 5px;"));
    auto *layout = new ZrGridLayout(this);
    layout->addWidget(m_label, 0, 0);
    layout->setContentsMargins(9, 9, 9, 9);
    if (auto *window = qobject_cast<ZrBaseWindow *>(&host))
        connect(m_label, &QLabel::linkActivated, window, &ZrBaseWindow::infoTextLinkActivated);
    ini(host, closable);
}

// m_label stays null here, so label() returns null.
ZrInfoAreaWidget::ZrInfoAreaWidget(ZrWidget &host, QWidget *widget, bool closable)
    : ZrWidget(nullptr)
{
    auto *layout = new ZrGridLayout(this);
    layout->addWidget(widget, 0, 0);
    ini(host, closable);
}

ZrInfoAreaWidget::~ZrInfoAreaWidget() = default;

ZrInfoAreaLabel *ZrInfoAreaWidget::label() const
{
    return m_label;
}

ZrToolButton *ZrInfoAreaWidget::closeButton() const
{
    return m_closeButton;
}

void ZrInfoAreaWidget::ini(ZrWidget &host, bool closable)
{
    setMinimumHeight(ZrHighDpi::getDpiAdjustedHeight(42, this));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (!closable)
        return;
    // Made after the content, the button stacks above it.
    m_closeButton = new ZrToolButton(this);
    m_closeButton->setIcon(ZrStockIcon::action_delete(16));
    m_closeButton->setAutoRaise(true);
    m_closeButton->resize(m_closeButton->minimumSizeHint());
    if (auto *window = qobject_cast<ZrBaseWindow *>(&host))
        connect(m_closeButton, &QAbstractButton::clicked, window, &ZrBaseWindow::hideInfoWidget);
    else
        connect(m_closeButton, &QAbstractButton::clicked, this, &QWidget::hide);
    updateButtonPos();
}

void ZrInfoAreaWidget::updateButtonPos()
{
    // With a width of 400 and a button 22 wide, x is 400 - 22 - 10 = 368.
    if (m_closeButton)
        m_closeButton->move(width() - m_closeButton->width() - 10, 10);
}

void ZrInfoAreaWidget::resizeEvent(QResizeEvent *event)
{
    updateButtonPos();
    ZrWidget::resizeEvent(event);
}
