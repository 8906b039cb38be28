/*
 * Shows a window-modal waiting dialog whose bar and text are driven by the code doing the work.
 * The constructor builds the layout, and the setters then pass values straight to the bar and
 * label. The work and the dialog share one thread of control: setValue runs the event loop once,
 * which lets a close request arrive and set the cancel flag. Nothing here clears that flag again,
 * so a dialog that was cancelled once stays cancelled.
 */
#include "ZrProgressDialog.h"

#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrProgressBar.h"
#include "ZrVBoxLayout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSpacerItem>

ZrProgressDialog::ZrProgressDialog(QWidget *parent, bool withToolBar)
    : ZrWindow(parent, Qt::Dialog, withToolBar, true)
    , m_label(new ZrLabel(tr("Please wait while this operation is in progress..."), this))
    , m_bar(new ZrProgressBar(this))
{
    // Equal limits make a Qt progress bar show a busy indicator, which stays until a caller sets a
    // real range.
    m_bar->setRange(0, 0);
    m_bar->setAlignment(Qt::AlignCenter);

    auto *layout = new ZrVBoxLayout;
    layout->setDpiAwareMargin(7);
    layout->setDpiAwareSpacing(14);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    if (!withToolBar)
        layout->addItem(new QSpacerItem(-1, -1, QSizePolicy::Expanding, QSizePolicy::Expanding));
    addLayout(layout, 1);

    if (withToolBar)
        addStockToolButton(sbCancel);
    resize(ZrHighDpi::getDpiAdjustedSize(340, withToolBar ? 120 : 60, this));
    setWindowModality(Qt::WindowModal);
}

ZrProgressDialog::~ZrProgressDialog() = default;

void ZrProgressDialog::setTitle(const QString &title)
{
    setWindowTitle(title);
}

void ZrProgressDialog::setText(const QString &text)
{
    m_label->setText(text);
}

QString ZrProgressDialog::text() const
{
    return m_label->text();
}

void ZrProgressDialog::setRange(int minimum, int maximum)
{
    m_bar->setRange(minimum, maximum);
}

void ZrProgressDialog::setMinimum(int minimum)
{
    m_bar->setMinimum(minimum);
}

void ZrProgressDialog::setMaximum(int maximum)
{
    m_bar->setMaximum(maximum);
}

int ZrProgressDialog::minimum() const
{
    return m_bar->minimum();
}

int ZrProgressDialog::maximum() const
{
    return m_bar->maximum();
}

int ZrProgressDialog::value() const
{
    return m_bar->value();
}

void ZrProgressDialog::setValue(int value)
{
    m_bar->setValue(value);
    // Slots and other handlers can run inside this call, so callers must expect state to change
    // across it.
    QCoreApplication::processEvents();
}

void ZrProgressDialog::setValueNoProcessEvents(int value)
{
    m_bar->setValue(value);
}

void ZrProgressDialog::setProgressRange(int min, int max)
{
    m_bar->setMinimum(min);
    m_bar->setMaximum(max);
}

void ZrProgressDialog::setProgressValue(int value)
{
    m_bar->setValue(value);
}

void ZrProgressDialog::closeEvent(QCloseEvent *event)
{
    // The running operation polls wasCanceled and ends the window itself.
    m_canceled = true;
    // The flag is set first, so a directly connected slot already sees wasCanceled() return true.
    emit cancelClicked();
    event->ignore();
}

void ZrProgressDialog::firstShowEvent(QShowEvent *event)
{
    ZrWindow::firstShowEvent(event);
    // At 340 by 120 on a 1920 by 1080 screen at the origin, the centre (959, 539) gives the
    // position (789, 479).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}
