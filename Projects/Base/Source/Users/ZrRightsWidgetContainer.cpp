#include "ZrRightsWidgetContainer.h"

#include "ZrRightsView.h"

namespace {

ZrObject *createContainer()
{
    return static_cast<ZrIRightsWidgetContainer *>(new ZrRightsWidgetContainer);
}

} // namespace

ZrClassInfo ZrRightsWidgetContainer::g_desc("ZrRightsWidgetContainer", createContainer);

ZrClassInfo *ZrRightsWidgetContainer::desc()
{
    return &g_desc;
}

ZrIRightsWidgetContainer *ZrRightsWidgetContainer::createObject()
{
    return static_cast<ZrIRightsWidgetContainer *>(g_desc.create());
}

ZrRightsWidgetContainer::ZrRightsWidgetContainer()
    : ZrWin32Widget(new ZrRightsView(nullptr))
{
    m_view = static_cast<ZrRightsView *>(widget());
}

ZrRightsWidgetContainer::~ZrRightsWidgetContainer() = default;

void ZrRightsWidgetContainer::deleteObject()
{
    delete this;
}

void ZrRightsWidgetContainer::setParentWindow(HWND window) { ZrWin32Widget::setParentWindow(window); }
void ZrRightsWidgetContainer::resize(int width, int height) { ZrWin32Widget::resize(width, height); }
void ZrRightsWidgetContainer::show() { ZrWin32Widget::show(); }
void ZrRightsWidgetContainer::setFocus(int set, int reason) { ZrWin32Widget::setFocus(set, reason); }
int ZrRightsWidgetContainer::hasFocus() { return ZrWin32Widget::hasFocus(); }
void ZrRightsWidgetContainer::move(int x, int y) { ZrWin32Widget::move(x, y); }
void ZrRightsWidgetContainer::paintWinWidget() { ZrWin32Widget::paintWinWidget(); }
int ZrRightsWidgetContainer::isVisible() { return ZrWin32Widget::isVisible(); }
void ZrRightsWidgetContainer::setVisible(int visible) { ZrWin32Widget::setVisible(visible); }
void ZrRightsWidgetContainer::setParentIsTab(int isTab) { ZrWin32Widget::setParentIsTab(isTab); }

int ZrRightsWidgetContainer::getGroup()
{
    return m_view ? m_view->getGroup() : 0;
}

void ZrRightsWidgetContainer::setGroupId(int id)
{
    if (m_view)
        m_view->setGroupId(id);
}

bool ZrRightsWidgetContainer::isChanged()
{
    return m_view && m_view->isChanged();
}

bool ZrRightsWidgetContainer::containsCurrentUser()
{
    return m_view && m_view->containsCurrentUser();
}

void ZrRightsWidgetContainer::setReadOnly(bool readOnly)
{
    if (m_view)
        m_view->setReadOnly(readOnly);
}

void ZrRightsWidgetContainer::setOptionsDialogInterface(IOptionsDialogInterface *options)
{
    if (!m_view)
        return;
    if (!options) {
        m_view->setOpenOptionsDelegate({});
        return;
    }
    m_view->setOpenOptionsDelegate([options] { options->showOptionsDialog(1); });
}

ZrIRightsWidgetContainer *ZrRightsWidgetContainerCreate()
{
    return ZrRightsWidgetContainer::createObject();
}
