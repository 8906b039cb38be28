/*
 * Tests objects that are cleaned up through a shared handler, and a scope object that runs
 * functions when it is destroyed. Singletons register on creation and are destroyed when the
 * application object goes or when cleanUp() is called. The handler and the event log outlive each
 * test, so tests must leave no registrations behind.
 */
#include "ZrCleaner.h"
#include "ZrSingleton.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <vector>

namespace {

// Shared log, cleared by the tests that read it because entries from earlier ones remain.
std::vector<std::string> g_events;

class First : public ZrSingleton<First>
{
    // The constructor is private, so the base template needs friendship to create the object.
    friend class ZrSingleton<First>;
    First() { g_events.push_back("create First"); }

public:
    ~First() override { g_events.push_back("destroy First"); }
};

class Second : public ZrSingleton<Second>
{
    friend class ZrSingleton<Second>;
    Second() { g_events.push_back("create Second"); }

public:
    ~Second() override { g_events.push_back("destroy Second"); }
};

// A hand-written registration that counts how often it is destroyed.
class Counted : public ZrISingleton
{
public:
    void destroy() override
    {
        ++destroyed;
        // The test objects live on the stack, so destroy() takes them off the handler and deletes
        // nothing.
        ZrObjectCleanupHandler::instance()->remove(this);
    }
    int destroyed = 0;
};

} // namespace

TEST(ZrSingleton, DestroyedInOrderOfRegistrationWhenTheApplicationGoes)
{
    g_events.clear();
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    // Allocated on the heap so that the test decides when it dies and can inspect the log
    // afterwards.
    auto *app = new QCoreApplication(argc, argv);
    First *first = First::instance();
    Second::instance();
    EXPECT_EQ(First::instance(), first);
    delete app;
    EXPECT_EQ(g_events, (std::vector<std::string> {"create First", "create Second", "destroy First",
                                                   "destroy Second"}));
}

TEST(ZrSingleton, InstanceAfterDestroyIsNewAndRegisteredAgain)
{
    g_events.clear();
    First::instance()->destroy();
    First::instance();
    ZrObjectCleanupHandler::instance()->cleanUp();
    // The second call finds nothing registered and must add no event.
    ZrObjectCleanupHandler::instance()->cleanUp();
    EXPECT_EQ(g_events, (std::vector<std::string> {"create First", "destroy First", "create First",
                                                   "destroy First"}));
}

TEST(ZrObjectCleanupHandler, AddTwiceRegistersTwiceAndRemoveOfUnknownChangesNothing)
{
    ZrObjectCleanupHandler *handler = ZrObjectCleanupHandler::instance();
    Counted twice;
    Counted stranger;
    handler->add(&twice);
    handler->add(&twice);
    handler->remove(&stranger);
    handler->cleanUp();
    EXPECT_EQ(twice.destroyed, 2);
    EXPECT_EQ(stranger.destroyed, 0);
    handler->cleanUp();
    EXPECT_EQ(twice.destroyed, 2);
}

TEST(ZrCleaner, CallsFunctionsInOrderOfAddition)
{
    std::string calls;
    {
        ZrCleaner cleaner {[&] { calls += "a"; }};
        cleaner.addFunction([&] { calls += "b"; });
        // Destroyed before the cleaner runs, so the cleaner must hold its own copy.
        const std::function<void()> c = [&] { calls += "c"; };
        cleaner.addFunction(c);
    }
    EXPECT_EQ(calls, "abc");
}

TEST(ZrCleaner, MoveAssignmentDropsTheTargetsFunctionsAndEmptiesTheSource)
{
    std::string calls;
    {
        ZrCleaner x {[&] { calls += "x"; }};
        {
            ZrCleaner y {[&] { calls += "y"; }};
            // The function x held is dropped uncalled, and y ends its scope with nothing to run.
            x = std::move(y);
        }
        EXPECT_EQ(calls, "");
        // z is destroyed before x and makes the one call; x has been emptied.
        ZrCleaner z(std::move(x));
    }
    EXPECT_EQ(calls, "y");
}
