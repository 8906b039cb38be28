/*
 * Puts a ZrRightsView into a host's native window and forwards the interface's calls to it.
 * Creation runs from ZrRightsWidgetContainerCreate through createObject and the class registration
 * to createContainer. Calls that load or match groups can throw and are therefore guarded at this
 * boundary.
 */
#include "ZrRightsWidgetContainer.h"

#include "ZrGuardedCall.h"
#include "ZrRightsView.h"

#include <QApplication>
#include <QThread>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// Widgets need the Qt application object and its thread; a host gets null otherwise.
ZrObject *createContainer()
{
    // The cast gives null for a missing application object and also for a plain QCoreApplication
    // or QGuiApplication, neither of which supports widgets.
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread())
        return nullptr;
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
    // The downcast relies on createContainer producing this interface type; a null result passes
    // through unchanged.
    return static_cast<ZrIRightsWidgetContainer *>(g_desc.create());
}

ZrRightsWidgetContainer::ZrRightsWidgetContainer()
    : ZrWin32WidgetHost(new ZrRightsView(nullptr))
{
    // The downcast holds because the base was just given a ZrRightsView. The pointer is borrowed
    // and is not deleted by this class.
    m_view = static_cast<ZrRightsView *>(widget());
}

ZrRightsWidgetContainer::~ZrRightsWidgetContainer() = default;



int ZrRightsWidgetContainer::getGroup()
{
    // Called by the host like the plain entries: nothing may leave.
    return ZrGuardedCall(s_logger, "ZrRightsWidgetContainer::getGroup", 0,
                         [this] { return m_view ? m_view->getGroup() : 0; });
}

void ZrRightsWidgetContainer::setGroupId(int id)
{
    ZrGuardedCall(s_logger, "ZrRightsWidgetContainer::setGroupId", [this, id] {
        if (m_view)
            m_view->setGroupId(id);
    });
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

// The delegate keeps the raw pointer, so options must stay alive until another call replaces it.
// Passing null drops the delegate, after which Ctrl+O in the view opens nothing.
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
    return ZrGuardedCall(s_logger, "ZrRightsWidgetContainerCreate",
                         static_cast<ZrIRightsWidgetContainer *>(nullptr),
                         [] { return ZrRightsWidgetContainer::createObject(); });
}
