/*
 * Makes a record lock and its details usable through the ZrILockObject and ZrILockInfo interfaces.
 * Lock queries are passed on to the wrapped m_object, and the two create functions build instances
 * through the class descriptors registered here.
 */
#include "ZrLockObjectContainer.h"

#include "ZrLockInfoContainer.h"

ZR_IMPLEMENT_CLASSINFO(ZrLockInfoContainer, ZrClassFactoryOf<ZrLockInfoContainer>)
ZR_IMPLEMENT_CLASSINFO(ZrLockObjectContainer, ZrClassFactoryOf<ZrLockObjectContainer>)

ZrILockInfo::~ZrILockInfo() = default;

ZrILockObject::~ZrILockObject() = default;

int64_t ZrLockInfoContainer::lockTime()
{
    return m_info.lockTime.packedValue();
}

ZrLockObjectContainer::ZrLockObjectContainer()
    : m_object(LockNone)
{
}

bool ZrLockObjectContainer::isLocked(int refId, ZrILockInfo *info)
{
    // The cast gives null for a null or foreign info object; the query still runs then, only
    // without details.
    auto *container = dynamic_cast<ZrLockInfoContainer *>(info);
    return m_object.isLocked(refId, container ? &container->info() : nullptr);
}

bool ZrLockObjectContainer::isLockedNotify(int refId, ZrILockInfo *info)
{
    auto *container = dynamic_cast<ZrLockInfoContainer *>(info);
    return m_object.isLockedNotify(refId, container ? &container->info() : nullptr);
}

ZrObject *ZrLockInfoContainerCreate()
{
    return ZrLockInfoContainer::desc()->create();
}

ZrObject *ZrLockObjectContainerCreate()
{
    return ZrLockObjectContainer::desc()->create();
}
