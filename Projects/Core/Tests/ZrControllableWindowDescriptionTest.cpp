/*
 * Checks that a window description is a plain set of values: it begins empty whatever widget it is
 * given, returns what was set, and is copied as a whole. The fixture supplies the application
 * object that widgets and pixmaps need.
 */
#include "ZrControllableWindowDescription.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>

namespace {

// Members are initialised in the order of their declaration, so the argument count and vector must
// stay above the application, which keeps references to both.
class ZrControllableWindowDescriptionTest : public ::testing::Test
{
protected:
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
};

} // namespace

// The widget is titled and visible, yet neither its title nor its visibility shows up in the
// description.
TEST_F(ZrControllableWindowDescriptionTest, StartsEmptyWhateverTheWidget)
{
    QWidget widget;
    widget.setWindowTitle(QStringLiteral("Ignored"));
    widget.show();
    ZrControllableWindowDescription description(&widget);
    EXPECT_TRUE(description.name().isEmpty());
    EXPECT_EQ(description.winId(), 0u);
    EXPECT_EQ(description.type(), 0);
    EXPECT_TRUE(description.icon().isNull());
    EXPECT_EQ(description.windowState(), Qt::WindowNoState);
    EXPECT_FALSE(description.isActive());
    EXPECT_FALSE(description.isEnabled());
    EXPECT_FALSE(description.isEmbeddedWindow());
    EXPECT_FALSE(description.isDockWindow());
    EXPECT_FALSE(description.isTopLevel());
    EXPECT_FALSE(description.isClosed());
    EXPECT_FALSE(description.isDestroyed());
    EXPECT_TRUE(description.isHidden()) << "not visible until set";
    // The cast picks the constructor for dock windows; a bare nullptr would fit both pointer
    // types.
    EXPECT_TRUE(
        ZrControllableWindowDescription(static_cast<ZrDockWindow *>(nullptr)).name().isEmpty());
}

TEST_F(ZrControllableWindowDescriptionTest, ACopyKeepsEveryValueAndChangesAlone)
{
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    ZrControllableWindowDescription original(static_cast<QWidget *>(nullptr));
    original.setName(QStringLiteral("Addresses"));
    original.setWinId(4711);
    original.setType(12);
    original.setIcon(QIcon(pixmap));
    original.setActive(true);
    original.setEnabled(true);
    original.setEmbeddedWindow(true);
    original.setDockWindow(true);
    original.setTopLevel(true);
    original.setVisible(true);
    original.setClosed(true);
    original.setDestroyed(true);
    original.setWindowState(Qt::WindowMaximized);
    // Called with no widget behind the description; the values set above must still read back
    // unchanged.
    original.activate();

    ZrControllableWindowDescription copy(original);
    // Reading through the base class checks that the getters reach the copied values by way of the
    // interface.
    ZrControllableWindow &asInterface = copy;
    EXPECT_EQ(asInterface.name(), QStringLiteral("Addresses"));
    EXPECT_EQ(asInterface.winId(), 4711u);
    EXPECT_EQ(asInterface.type(), 12);
    EXPECT_FALSE(asInterface.icon().isNull());
    EXPECT_TRUE(asInterface.isActive());
    EXPECT_TRUE(asInterface.isEnabled());
    EXPECT_TRUE(asInterface.isEmbeddedWindow());
    EXPECT_TRUE(asInterface.isDockWindow());
    EXPECT_TRUE(asInterface.isTopLevel());
    EXPECT_FALSE(asInterface.isHidden());
    EXPECT_TRUE(asInterface.isClosed());
    EXPECT_TRUE(asInterface.isDestroyed());
    EXPECT_EQ(asInterface.windowState(), Qt::WindowMaximized);

    // Changes to the copy must not reach the original, in the name as well as in the visibility.
    copy.setName(QStringLiteral("Other"));
    copy.setVisible(false);
    EXPECT_EQ(original.name(), QStringLiteral("Addresses"));
    EXPECT_FALSE(original.isHidden());
    EXPECT_TRUE(copy.isHidden());

    // Assignment takes over the changed name and also the window id, which was set only on the
    // original.
    ZrControllableWindowDescription assigned(static_cast<QWidget *>(nullptr));
    assigned = copy;
    EXPECT_EQ(assigned.name(), QStringLiteral("Other"));
    EXPECT_EQ(assigned.winId(), 4711u);
}
