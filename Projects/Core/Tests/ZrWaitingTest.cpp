/*
 * Checks a guard that pushes the wait cursor onto Qt's override cursor stack and takes it off
 * again by stop() or on destruction. The tests put a cross cursor below or above it to show that a
 * guard restores at most once and a copy not at all.
 */
#include "ZrWaiting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <optional>

namespace {

class Waiting : public ::testing::Test
{
protected:
    // Shapes on the override cursor stack, top first; restores them all to count them.
    static QList<Qt::CursorShape> drainCursors()
    {
        QList<Qt::CursorShape> shapes;
        while (const QCursor *cursor = QGuiApplication::overrideCursor()) {
            shapes << cursor->shape();
            QGuiApplication::restoreOverrideCursor();
        }
        return shapes;
    }

    // Qt keeps references to these, so they are declared before the application and outlive it.
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QGuiApplication m_application {m_argc, m_argv};
};

} // namespace

TEST_F(Waiting, GuardShowsTheWaitCursorAndStopRestoresItOnce)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        ZrWaiting waiting;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        waiting.stop();
        // A second restore here, or one by the destructor, would take the cross cursor off the
        // stack.
        waiting.stop();
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    }
    EXPECT_EQ(drainCursors(), QList<Qt::CursorShape> {Qt::CrossCursor});
}

TEST_F(Waiting, NestedGuardsRestoreInReverseOrder)
{
    std::optional<ZrWaiting> outer(std::in_place);
    std::optional<ZrWaiting> inner(std::in_place);
    inner.reset();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    outer.reset();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Waiting, CopiesNeverRestoreACursorTheyDidNotInstall)
{
    ZrWaiting original;
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        // The cross cursor now lies on top, so a restore by the copy or by the assigned guard
        // would remove it.
        const ZrWaiting copy(original);
        ZrWaiting stopped;
        stopped.stop();
        stopped = original;
    }
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    original.stop();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Assigning a stopped guard does not take away the target's own cursor either.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        ZrWaiting active;
        ZrWaiting stopped;
        stopped.stop();
        // If active lost its duty to restore, the wait cursor would stay above the cross cursor
        // and be drained first.
        active = stopped;
    }
    EXPECT_EQ(drainCursors(), QList<Qt::CursorShape> {Qt::CrossCursor});
}

TEST(ZrWaiting, WithoutGuiApplicationNothingHappens)
{
    // Qt allows just one application object at a time.
    if (QCoreApplication::instance())
        GTEST_SKIP() << "an application object outlives another test";
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    ZrWaiting waiting;
    waiting.stop();
}
