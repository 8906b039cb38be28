// Record locks as a caller outside Qt reaches them: the two entry points found by name in the
// loaded library, and nothing but the interfaces.
#include "ZrBaseTestSupport.h"

#include "ZrILockInfo.h"
#include "ZrILockObject.h"

#include <dlfcn.h>

namespace {

using Create = ZrObject *(*)();

// A lock information of the caller's own making.
class ForeignLockInfo : public ZrILockInfo
{
public:
    int id() override { return -7; }
    int loginId() override { return -7; }
    int userId() override { return -7; }
    int refId() override { return -7; }
    int16_t lockType() override { return -7; }
    int64_t lockTime() override { return -7; }
};

class ZrLockInterfaces : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        connectData();
        m_library = dlopen("libZrBase.so", RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(m_library, nullptr) << dlerror();
        m_createInfo = reinterpret_cast<Create>(dlsym(m_library, "ZrLockInfoContainerCreate"));
        m_createObject = reinterpret_cast<Create>(dlsym(m_library, "ZrLockObjectContainerCreate"));
        ASSERT_NE(m_createInfo, nullptr);
        ASSERT_NE(m_createObject, nullptr);
    }

    void TearDown() override
    {
        if (m_library)
            dlclose(m_library);
        DatabaseTest::TearDown();
    }

    void *m_library = nullptr;
    Create m_createInfo = nullptr;
    Create m_createObject = nullptr;
};

TEST_F(ZrLockInterfaces, LockThroughEntryPoints)
{
    auto *object = dynamic_cast<ZrILockObject *>(m_createObject());
    auto *info = dynamic_cast<ZrILockInfo *>(m_createInfo());
    ASSERT_NE(object, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->id(), 0);
    EXPECT_EQ(info->lockType(), 0);
    EXPECT_EQ(object->lockId(), 0);

    // Without a type the lock row has type 0.
    const int lockId = object->lock(42);
    ASSERT_GT(lockId, 0);
    EXPECT_EQ(object->refId(), 42);
    EXPECT_EQ(m_databases.value(QStringLiteral("select locktype from sys_rowlocks where id = %1;").arg(lockId)),
              QStringLiteral("0"));

    ASSERT_TRUE(object->isLocked(42, info));
    EXPECT_EQ(info->id(), lockId);
    EXPECT_EQ(info->refId(), 42);
    EXPECT_EQ(info->userId(), 5);
    EXPECT_GT(info->loginId(), 0);
    EXPECT_NE(info->lockTime(), 0);

    ForeignLockInfo foreign;
    EXPECT_TRUE(object->isLocked(42, &foreign));
    EXPECT_TRUE(object->isLocked(42, nullptr));
    EXPECT_FALSE(object->isLocked(43, &foreign));

    // Any flag but 0 is true: the own lock then raises no notice.
    object->setIgnoreSelfLock(2);
    EXPECT_TRUE(object->isLockedNotify(42, info));

    // A new type releases the held lock.
    object->setLockType(8);
    EXPECT_EQ(object->lockId(), 0);
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_rowlocks;")), QStringLiteral("0"));
    ASSERT_GT(object->lock(43), 0);
    object->deleteObject();
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_rowlocks;")), QStringLiteral("0"));
    info->deleteObject();
}

} // namespace
