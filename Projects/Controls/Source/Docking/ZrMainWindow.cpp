/*
 * Adds help context, life-cycle signals and a full-screen mode to QMainWindow. The event handlers
 * let the base handle the event first and then emit their signal. enterFullScreen and
 * leaveFullScreen work as a pair through the saved state, whose being null means that no
 * full-screen layout change is pending.
 */
#include "ZrMainWindow.h"

#include "ZrVBoxLayout.h"
#include "ZrDockWindow.h"
#include "ZrHelpAction.h"
#include "ZrMainWindowDebugInformationExtension.h"
#include "ZrWidget.h"

#include <QAction>
#include <QCloseEvent>

ZrMainWindow::ZrMainWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , m_helpAction(new ZrHelpAction(static_cast<QObject *>(this), this))
{
    setObjectName(QStringLiteral("MainWindow"));
    new ZrMainWindowDebugInformationExtension(this);
}

ZrMainWindow::~ZrMainWindow() = default;

ZrHelpAction *ZrMainWindow::helpAction() const
{
    return m_helpAction;
}

QString ZrMainWindow::helpContext()
{
    return m_helpAction->context();
}

void ZrMainWindow::setCustomHelpContext(const QString &context)
{
    m_helpAction->setContext(context);
}

void ZrMainWindow::enterFullScreen()
{
    // A second call would save the reduced layout over the one to go back to.
    if (m_fullScreenState.isNull())
        m_fullScreenState = saveState(0);
    for (ZrDockWindow *dock : findChildren<ZrDockWindow *>()) {
        if (dock->shouldBeVisibleInMainWindowFullScreen())
            continue;
        // trigger flips the action, so only a checked one may be triggered; an unchecked one would
        // bring a hidden dock back.
        QAction *toggle = dock->toggleViewAction();
        if (toggle && toggle->isChecked())
            toggle->trigger();
    }
}

void ZrMainWindow::leaveFullScreen()
{
    if (m_fullScreenState.isNull())
        return;
    // The version number must equal the one given to saveState, or restoreState refuses the data.
    restoreState(m_fullScreenState, 0);
    // Null again, so the next enterFullScreen saves a fresh layout.
    m_fullScreenState = QByteArray();
}

void ZrMainWindow::setWrappedCentralWidget(QWidget *widget)
{
    auto *wrapper = new ZrWidget(this);
    auto *layout = new ZrVBoxLayout(wrapper);
    layout->addWidget(widget);
    setCentralWidget(wrapper);
}

void ZrMainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // ActivationChange arrives on losing activation too; the test lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit activated();
}

void ZrMainWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // An ignored event means the window stays open.
    if (event->isAccepted())
        emit closed();
}

void ZrMainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    emit firstShown();
}
