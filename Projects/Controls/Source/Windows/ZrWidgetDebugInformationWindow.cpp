/*
 * Builds a small tool window around one inspected widget. The constructor lays out the buttons and
 * the value rows and installs the window as an event filter on the widget; the first show fills
 * the labels, and from then on the widget's move and resize events refresh them while the window
 * is visible. The widget is held weakly, so the slots do nothing once it is gone.
 */
#include "ZrWidgetDebugInformationWindow.h"

#include "ZrAction.h"
#include "ZrControlUtils.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLogger.h"
#include "ZrStockIcon.h"
#include "ZrToolbarButton.h"
#include "ZrVBoxLayout.h"

#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpacerItem>

#include <csignal>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

namespace {

// Whether a debugger traces this process (a non-zero TracerPid in the process status).
bool debuggerAttached()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // The file is read whole because files under /proc report a size of 0.
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The prefix is 10 characters long, so "TracerPid: 4711" leaves 4711 and gives true, while
        // a 0 means that nothing traces the process.
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
}

} // namespace

// The window has no parent, so the inspected widget does not delete it and it may outlive that
// widget.
ZrWidgetDebugInformationWindow::ZrWidgetDebugInformationWindow(QWidget *widget)
    : ZrWidget(nullptr)
    , m_widget(widget)
{
    m_className = new QLabel(this);
    m_position = new QLabel(this);
    m_size = new QLabel(this);

    setWindowTitle(tr("Debug Information"));
    setMinimumWidth(ZrHighDpi::getDpiAdjustedWidth(300, this));

    auto *mainLayout = new ZrVBoxLayout(this);
    m_toolBarLayout = new ZrHBoxLayout();
    m_toolBarLayout->addStretch(1);

    struct Entry
    {
        QString text;
        QString toolTip;
        ZrIcon icon;
        void (ZrWidgetDebugInformationWindow::*slot)();
    };
    const Entry entries[] = {
        {tr("Minimize"), tr("Minimizes the widget/window"), ZrStockIcon::action_app_minimize(16),
         &ZrWidgetDebugInformationWindow::minimizeWidget},
        {tr("Maximize"), tr("Maximizes the widget/window"), ZrStockIcon::action_app_maximize(16),
         &ZrWidgetDebugInformationWindow::maximizeWidget},
        {tr("Move to center"), tr("Moves the widget/window to the center of the screen"),
         ZrStockIcon::direction_internal(16), &ZrWidgetDebugInformationWindow::moveWidgetToCenter},
        {tr("Breakpoint"), tr("Triggers a debug breakpoint"), ZrStockIcon::stopwatch(16),
         &ZrWidgetDebugInformationWindow::triggerBreakpoint},
    };
    // The array order is the button order, as each new button goes in after the earlier ones.
    for (const Entry &entry : entries) {
        auto *action = new ZrAction(entry.icon, entry.text, this);
        action->setToolTip(entry.toolTip);
        connect(action, &QAction::triggered, this, entry.slot);
        addToolbarAction(action);
    }

    m_gridLayout = new QGridLayout();
    m_gridLayout->addWidget(new QLabel(tr("Class name:"), this), 0, 0);
    m_gridLayout->addWidget(m_className, 0, 1);
    m_gridLayout->addWidget(new QLabel(tr("Base class:"), this), 1, 0);
    // Read during construction: if the widget's own constructor builds this window, metaObject()
    // still answers for the class whose constructor is running, which can be a base of the final
    // class. The class name above it is read at the first show instead.
    m_gridLayout->addWidget(
        new QLabel(widget ? QString::fromLatin1(widget->metaObject()->className()) : QString(), this), 1, 1);
    m_gridLayout->addWidget(new QLabel(tr("Position:"), this), 2, 0);
    m_gridLayout->addWidget(m_position, 2, 1);
    m_gridLayout->addWidget(new QLabel(tr("Size:"), this), 3, 0);
    m_gridLayout->addWidget(m_size, 3, 1);
    // Column 3 holds no widget and takes the spare width, which keeps the values next to their
    // captions.
    m_gridLayout->setColumnStretch(3, 10);

    mainLayout->addLayout(m_toolBarLayout);
    mainLayout->addLayout(m_gridLayout);
    mainLayout->addItem(new QSpacerItem(-1, -1, QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding));

    setWindowFlags(windowFlags() ^ Qt::WindowStaysOnTopHint);
    if (widget)
        widget->installEventFilter(this);
}

ZrWidgetDebugInformationWindow::~ZrWidgetDebugInformationWindow() = default;

QWidget *ZrWidgetDebugInformationWindow::inspectedWidget() const
{
    return m_widget.data();
}

QLabel *ZrWidgetDebugInformationWindow::addLabel(const QString &caption, const QString &value)
{
    // Rows count from 0, so rowCount() is the next free row: 4 after the four built-in ones.
    const int row = m_gridLayout->rowCount();
    m_gridLayout->addWidget(new QLabel(caption, this), row, 0);
    auto *valueLabel = new QLabel(value, this);
    m_gridLayout->addWidget(valueLabel, row, 1);
    return valueLabel;
}

void ZrWidgetDebugInformationWindow::addToolbarAction(QAction *action)
{
    // The last layout item is the stretch that the constructor adds first; inserting before it
    // keeps the buttons together on the left. With only the stretch present the index is 0, with
    // four buttons it is 4.
    m_toolBarLayout->insertWidget(m_toolBarLayout->count() - 1, new ZrToolbarButton(action, this));
}

bool ZrWidgetDebugInformationWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The events are only observed and go on to the base, so the widget still receives them.
    if (isVisible() && m_widget && watched == m_widget) {
        if (event->type() == QEvent::Move)
            updatePosition();
        else if (event->type() == QEvent::Resize)
            updateSize();
    }
    return ZrWidget::eventFilter(watched, event);
}

void ZrWidgetDebugInformationWindow::firstShowEvent(QShowEvent *event)
{
    // By the first show the widget is normally fully constructed, so this gives its final class.
    if (m_widget)
        m_className->setText(QString::fromLatin1(m_widget->metaObject()->className()));
    updatePosition();
    updateSize();
    ZrWidget::firstShowEvent(event);
}

void ZrWidgetDebugInformationWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    ZrWidget::keyPressEvent(event);
}

void ZrWidgetDebugInformationWindow::moveWidgetToCenter()
{
    if (!m_widget)
        return;
    // A hidden window cannot be activated, so it is shown before it is centred.
    if (m_widget->isHidden())
        m_widget->show();
    ZrControlUtils::CenterWidgetToScreen(m_widget);
    m_widget->activateWindow();
}

void ZrWidgetDebugInformationWindow::minimizeWidget()
{
    if (m_widget)
        m_widget->showMinimized();
}

void ZrWidgetDebugInformationWindow::maximizeWidget()
{
    if (m_widget)
        m_widget->showMaximized();
}

void ZrWidgetDebugInformationWindow::triggerBreakpoint()
{
    // An unattended SIGTRAP would end the program.
    if (debuggerAttached()) {
        std::raise(SIGTRAP);
        return;
    }
    ZR_LOG(s_logger, ZrLogger::Warning, "ZrWidgetDebugInformationWindow::triggerBreakpoint",
           QStringLiteral("No debugger attached, breakpoint skipped"));
}

void ZrWidgetDebugInformationWindow::updatePosition()
{
    // For a top-level widget pos() is the frame's corner on the screen, for a child it is relative
    // to the parent.
    if (m_widget)
        m_position->setText(QStringLiteral("X: %1, Y: %2").arg(m_widget->pos().x()).arg(m_widget->pos().y()));
}

void ZrWidgetDebugInformationWindow::updateSize()
{
    if (m_widget)
        m_size->setText(QStringLiteral("Width: %1, Height: %2").arg(m_widget->width()).arg(m_widget->height()));
}
