/*
 * Builds a window menu whose entries come from two other programs over IPC. BuildDependencies
 * makes one IPC object per program and hands the window sources callbacks instead of the objects
 * themselves. Custom actions are collected beforehand and put into the menu when the base class
 * asks for them.
 */
#include "ZrStandardWindowMenu.h"

#include "ZrAppType.h"
#include "ZrApplicationImpl.h"
#include "ZrIpcObject.h"
#include "ZrIpcOpenWindows.h"
#include "ZrIpcOpenableWindows.h"

#include <QAction>
#include <QCoreApplication>
#include <QUuid>

namespace {

// A new IPC object named by a fresh UUID for the program kind, owned by the application object
// and registered with it (which registers nothing before a login).
QPointer<ZrIpcObject> makeIpcObject(ZrAppType target, const char *targetName)
{
    ZrIpcObject *object = ZrIpcObject::createObject();
    if (!object)
        return nullptr;
    object->setParent(QCoreApplication::instance());
    const QByteArray name = QUuid::createUuid().toString().toLocal8Bit();
    // Name and target are set before registration, so the application object receives an object
    // that is already addressed.
    object->setName(name.constData(), target, targetName);
    if (ZrApplicationImpl *application = ZrApplicationImpl::instance())
        application->registerIpcObject(object);
    return object;
}

} // namespace

// BuildDependencies has to be static, since it runs before the base class is constructed.
ZrStandardWindowMenu::ZrStandardWindowMenu(QWidget *parent)
    : ZrWindowMenu(BuildDependencies(), parent)
{
}

ZrStandardWindowMenu::~ZrStandardWindowMenu() = default;

void ZrStandardWindowMenu::addCustomAction(QAction *action)
{
    m_customActions.append(action);
}

void ZrStandardWindowMenu::addCustomActions(const QList<QAction *> &actions)
{
    for (QAction *action : actions)
        m_customActions.append(action);
}

std::tuple<std::shared_ptr<ZrOpenWindows>, std::shared_ptr<ZrOpenableWindows>>
ZrStandardWindowMenu::BuildDependencies()
{
    const QPointer<ZrIpcObject> roradi = makeIpcObject(ZrAppType::Roradi, "roradi");
    const QPointer<ZrIpcObject> cad = makeIpcObject(ZrAppType::Cad, "cad");
    // The application object owns the IPC objects and may delete them before the menu goes. The
    // captured QPointer then turns null, and the callback returns null instead of a dangling
    // pointer.
    const auto roradiObject = [roradi]() -> ZrIIpcObject * { return roradi.data(); };
    auto openable = std::make_shared<ZrIpcOpenableWindows>(roradiObject);
    auto open = std::make_shared<ZrIpcOpenWindows>(roradiObject);
    // Only the open windows ask the second program as well; the openable ones come from the first
    // alone.
    open->addIpcCallback([cad]() -> ZrIIpcObject * { return cad.data(); });
    return std::make_tuple(std::shared_ptr<ZrOpenWindows>(open), std::shared_ptr<ZrOpenableWindows>(openable));
}

void ZrStandardWindowMenu::addCustomActions(QObject *)
{
    // Deleted actions have become null and are skipped. The separator follows even when no action
    // is left.
    for (const QPointer<QAction> &action : qAsConst(m_customActions)) {
        if (action)
            addAction(action);
    }
    addSeparator();
}
