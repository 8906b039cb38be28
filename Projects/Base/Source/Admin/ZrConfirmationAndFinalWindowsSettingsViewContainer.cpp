/*
 * Builds the settings page inside a container that a host can create through a C function and a
 * class descriptor. The create function goes through s_containerDesc to makeContainer, which wraps
 * the view from CreateView and turns each refusal or exception into a log entry and a null result.
 * Later the host may hand over a window, which is wrapped in a widget and passed to the page as
 * parent for its modal children.
 */
#include "ZrConfirmationAndFinalWindowsSettingsViewContainer.h"

#include "ZrClassInfo.h"
#include "ZrConfirmationAndFinalWindowsSettingsView.h"
#include "ZrLogger.h"
#include "ZrWinWidget.h"

#include <QApplication>
#include <QPointer>
#include <QThread>

#include <exception>

namespace {

const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZrObject *makeContainer()
{
    try {
        // The cast gives null without an application object and also for a plain QCoreApplication,
        // so a console program is refused as well.
        auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
        if (!application || QThread::currentThread() != application->thread()) {
            ZR_LOG(s_logger, ZrLogger::Warning, "makeContainer",
                   QStringLiteral("No widgets without a Qt application object on its thread"));
            return nullptr;
        }
        auto *container
            = new ZrConfirmationAndFinalWindowsSettingsViewContainer(ZrConfirmationAndFinalWindowsSettingsView::CreateView());
        // The caller gets the object through its interface type, not through the concrete class.
        return static_cast<ZrIConfirmationAndFinalWindowsSettingsViewContainer *>(container);
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "makeContainer", QStringLiteral("The page failed: %1"),
               QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, "makeContainer", QStringLiteral("The page failed"));
    }
    return nullptr;
}

ZrClassInfo s_containerDesc("ZrConfirmationAndFinalWindowsSettingsViewContainer", &makeContainer);

} // namespace

ZrIConfirmationAndFinalWindowsSettingsViewContainer::~ZrIConfirmationAndFinalWindowsSettingsViewContainer() = default;

ZrConfirmationAndFinalWindowsSettingsViewContainer::ZrConfirmationAndFinalWindowsSettingsViewContainer(
    ZrConfirmationAndFinalWindowsSettingsView *view)
    : ZrWin32WidgetHost(view)
{
}

ZrConfirmationAndFinalWindowsSettingsViewContainer::~ZrConfirmationAndFinalWindowsSettingsViewContainer() = default;












void ZrConfirmationAndFinalWindowsSettingsViewContainer::setParentWindowForModalChilds(HWND window)
{
    try {
        ZrConfirmationAndFinalWindowsSettingsView *page = view();
        if (!page)
            return;
        auto *wrapper = new ZrWinWidget(window);
        // A wrapper that became a child of a window of this process goes with that window.
        const QPointer<QWidget> guard(wrapper);
        // The deleter ignores its argument and deletes through the guard: if Qt has already
        // destroyed the wrapper, the guard is null and the delete does nothing.
        m_modalParent = std::shared_ptr<QWidget>(wrapper, [guard](QWidget *) { delete guard.data(); });
        page->setCustomParentForModalChilds(m_modalParent);
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, "setParentWindowForModalChilds", QStringLiteral("No modal parent set"));
    }
}

ZrConfirmationAndFinalWindowsSettingsView *ZrConfirmationAndFinalWindowsSettingsViewContainer::view() const
{
    // The cast passes null through, so callers must check the result as
    // setParentWindowForModalChilds does.
    return qobject_cast<ZrConfirmationAndFinalWindowsSettingsView *>(widget());
}

ZrObject *ZrConfirmationAndFinalWindowsSettingsViewContainerCreate()
{
    return s_containerDesc.create();
}
