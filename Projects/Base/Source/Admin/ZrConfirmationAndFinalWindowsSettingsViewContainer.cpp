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
        auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
        if (!application || QThread::currentThread() != application->thread()) {
            ZR_LOG(s_logger, ZrLogger::Warning, "makeContainer",
                   QStringLiteral("No widgets without a Qt application object on its thread"));
            return nullptr;
        }
        auto *container
            = new ZrConfirmationAndFinalWindowsSettingsViewContainer(ZrConfirmationAndFinalWindowsSettingsView::CreateView());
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
    : ZrWin32Widget(view)
{
}

ZrConfirmationAndFinalWindowsSettingsViewContainer::~ZrConfirmationAndFinalWindowsSettingsViewContainer() = default;

void ZrConfirmationAndFinalWindowsSettingsViewContainer::deleteObject()
{
    delete this;
}

void ZrConfirmationAndFinalWindowsSettingsViewContainer::setParentWindow(HWND window)
{
    ZrWin32Widget::setParentWindow(window);
}

void ZrConfirmationAndFinalWindowsSettingsViewContainer::resize(int width, int height)
{
    ZrWin32Widget::resize(width, height);
}

void ZrConfirmationAndFinalWindowsSettingsViewContainer::show()
{
    ZrWin32Widget::show();
}

void ZrConfirmationAndFinalWindowsSettingsViewContainer::setFocus(int set, int reason)
{
    ZrWin32Widget::setFocus(set, reason);
}

int ZrConfirmationAndFinalWindowsSettingsViewContainer::hasFocus()
{
    return ZrWin32Widget::hasFocus();
}

void ZrConfirmationAndFinalWindowsSettingsViewContainer::move(int x, int y)
{
    ZrWin32Widget::move(x, y);
}

void ZrConfirmationAndFinalWindowsSettingsViewContainer::paintWinWidget()
{
    ZrWin32Widget::paintWinWidget();
}

int ZrConfirmationAndFinalWindowsSettingsViewContainer::isVisible()
{
    return ZrWin32Widget::isVisible();
}

void ZrConfirmationAndFinalWindowsSettingsViewContainer::setVisible(int visible)
{
    ZrWin32Widget::setVisible(visible);
}

void ZrConfirmationAndFinalWindowsSettingsViewContainer::setParentIsTab(int isTab)
{
    ZrWin32Widget::setParentIsTab(isTab);
}

void ZrConfirmationAndFinalWindowsSettingsViewContainer::setParentWindowForModalChilds(HWND window)
{
    try {
        ZrConfirmationAndFinalWindowsSettingsView *page = view();
        if (!page)
            return;
        auto *wrapper = new ZrWinWidget(window);
        // A wrapper that became a child of a window of this process goes with that window.
        const QPointer<QWidget> guard(wrapper);
        m_modalParent = std::shared_ptr<QWidget>(wrapper, [guard](QWidget *) { delete guard.data(); });
        page->setCustomParentForModalChilds(m_modalParent);
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, "setParentWindowForModalChilds", QStringLiteral("No modal parent set"));
    }
}

ZrConfirmationAndFinalWindowsSettingsView *ZrConfirmationAndFinalWindowsSettingsViewContainer::view() const
{
    return qobject_cast<ZrConfirmationAndFinalWindowsSettingsView *>(widget());
}

ZrObject *ZrConfirmationAndFinalWindowsSettingsViewContainerCreate()
{
    return s_containerDesc.create();
}
