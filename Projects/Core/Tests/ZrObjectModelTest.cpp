/*
 * Checks class descriptors that create objects through a factory function, the lookup of
 * interfaces by identifier through a table, and reference counting, by hand and through a smart
 * pointer. The small classes at the top serve as subjects. Destruction is watched through one
 * shared counter, which a test sets to zero before the part it measures. The descriptor of a class
 * is shared by the whole program, so a test that installs a factory in it takes the factory out
 * again.
 */
#include "ZrClassInfo.h"
#include "ZrInterface.h"
#include "ZrObject.h"
#include "ZrSmartPtr.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cstring>

namespace {

int g_destroyed = 0;

class Plain : public ZrObject
{
    ZR_DECLARE_CLASSINFO(Plain)
public:
    ~Plain() override { ++g_destroyed; }
};
ZR_IMPLEMENT_CLASSINFO(Plain, nullptr)

// The ZrObject part does not lie at the start: createObject must adjust the pointer.
class Widgetish : public QObject, public ZrObject
{
    ZR_DECLARE_CLASSINFO(Widgetish)
public:
    int marker = 42;
};
ZR_IMPLEMENT_CLASSINFO(Widgetish, &ZrClassFactoryOf<Widgetish>)

class ISample : public ZrInterface
{
public:
    virtual int value() const = 0;
};

class Sample : public ZrRefCountedInterface<ISample>
{
public:
    ~Sample() override
    {
        // The counter goes up once per run of the destructor, so a second destruction started by
        // the pair below would show as 2 instead of 1.
        ++g_destroyed;
        // A query and release pair inside the destructor must not destroy again.
        addRef();
        release();
    }
    int queryX(const ZrID &id, void **result) override
    {
        return ZrQueryXImpl(this, s_table, id, result);
    }
    int value() const override { return 7; }
    int count() const { return refCount(); }

    static const ZrQueryXTable s_table[];
};
// A null identifier ends the table, which is handed to the lookup without a length.
const ZrQueryXTable Sample::s_table[] = {{&ZrInterfaceId, 0}, {&ZrInterfaceId, 0}, {nullptr, 0}};

} // namespace

TEST(ZrClassInfo, CreateObjectIsNullUntilAFactoryIsInstalledAndAfterItIsRemoved)
{
    EXPECT_EQ(Plain::createObject(), nullptr);
    EXPECT_EQ(Plain::desc()->constructor(), nullptr);

    Plain::desc()->setConstructor(&ZrClassFactoryOf<Plain>);
    Plain *first = Plain::createObject();
    Plain *second = Plain::createObject();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);

    g_destroyed = 0;
    first->deleteObject();
    // Deleting through the base pointer must still run ~Plain, so the two calls bring the counter
    // to exactly 2.
    static_cast<ZrObject *>(second)->deleteObject();
    EXPECT_EQ(g_destroyed, 2);

    Plain::desc()->setConstructor(nullptr);
    EXPECT_EQ(Plain::createObject(), nullptr);
}

TEST(ZrClassInfo, CreateObjectAdjustsForAZrObjectPartBehindAnotherBase)
{
    EXPECT_EQ(Widgetish::desc()->constructor(), &ZrClassFactoryOf<Widgetish>);
    Widgetish *object = Widgetish::createObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->marker, 42);
    object->setObjectName("alive"); // the QObject part is intact
    static_cast<ZrObject *>(object)->deleteObject();
}

TEST(ZrClassInfo, DescriptorsWithTheSameNameAreIndependent)
{
    ZrClassInfo a("Same", &ZrClassFactoryOf<Plain>);
    ZrClassInfo b("Same", nullptr);
    EXPECT_EQ(b.create(), nullptr);
    ZrObject *object = a.create();
    ASSERT_NE(object, nullptr);
    g_destroyed = 0;
    object->deleteObject();
    EXPECT_EQ(g_destroyed, 1);
}

TEST(ZrQueryXImpl, AnIdentifierDifferingInAnyByteIsNotFound)
{
    Sample sample;
    // Takes the count from 0 to 1, so that the check at the end shows that no failed lookup added
    // a reference.
    sample.addRef();
    for (size_t byte = 0; byte < sizeof(ZrID); ++byte) {
        ZrID other = ZrInterfaceId;
        // Flips one bit of a single byte per round, so a comparison that skipped that byte would
        // wrongly report a match.
        reinterpret_cast<unsigned char *>(&other)[byte] ^= 0x10;
        void *output = &sample; // must stay untouched
        EXPECT_EQ(ZrQueryXImpl(&sample, Sample::s_table, other, &output), 1) << "byte " << byte;
        EXPECT_EQ(output, &sample);
    }
    EXPECT_EQ(sample.count(), 1);
}

TEST(ZrQueryXImpl, AnEmptyTableNeverMatches)
{
    const ZrQueryXTable empty[] = {{nullptr, 0}};
    int object = 0;
    void *output = nullptr;
    EXPECT_EQ(ZrQueryXImpl(&object, empty, ZrInterfaceId, &output), 1);
    EXPECT_EQ(output, nullptr);
}

TEST(ZrInterface, QueryAddsAReferenceAndTheLastReleaseDestroys)
{
    g_destroyed = 0;
    auto *sample = new Sample;
    EXPECT_EQ(sample->addRef(), 1);

    void *output = nullptr;
    ASSERT_EQ(sample->queryX(ZrInterfaceId, &output), 0);
    EXPECT_EQ(output, static_cast<ZrInterface *>(sample));
    EXPECT_EQ(sample->count(), 2);

    EXPECT_EQ(sample->release(), 1);
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(sample->release(), 0);
    EXPECT_EQ(g_destroyed, 1);
}

TEST(ZrSmartPtr, OwnsOneReferenceAndCopiesShareIt)
{
    g_destroyed = 0;
    {
        ZrSmartPtr<ISample> first(new Sample);
        EXPECT_EQ(first->value(), 7);
        EXPECT_EQ(static_cast<Sample *>(first.get())->count(), 1);
        {
            ZrSmartPtr<ISample> copy = first;
            EXPECT_EQ(static_cast<Sample *>(first.get())->count(), 2);
            // The move takes over the reference of copy, so the count stays at 2: one for first,
            // one for moved.
            ZrSmartPtr<ISample> moved = std::move(copy);
            EXPECT_FALSE(copy);
            EXPECT_EQ(static_cast<Sample *>(first.get())->count(), 2);
        }
        EXPECT_EQ(static_cast<Sample *>(first.get())->count(), 1);

        void *queried = nullptr;
        ASSERT_EQ(first->queryX(ZrInterfaceId, &queried), 0);
        // queryX has already added a reference for its result; adopt takes that one over, which
        // gives 2 and not 3.
        auto adopted = ZrSmartPtr<ZrInterface>::adopt(static_cast<ZrInterface *>(queried));
        EXPECT_EQ(static_cast<Sample *>(first.get())->count(), 2);
        first = ZrSmartPtr<ISample>();
        EXPECT_EQ(g_destroyed, 0);
    }
    EXPECT_EQ(g_destroyed, 1);
}
