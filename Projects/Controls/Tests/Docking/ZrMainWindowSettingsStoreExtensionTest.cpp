/*
 * Tests an extension that keeps a QMainWindow's state and geometry in a settings store, restoring
 * them on show and saving them on close or hide, depending on the trigger mode. A window with
 * nothing usable stored is maximised. Restoring is awaited through the restoreRequired signal,
 * while saving is checked directly after close() or hide() returns. Several windows in turn on one
 * store play the part of program restarts.
 */
#include "ZrControlsTestSupport.h"
#include "ZrInMemorySettingsStore.h"
#include "ZrMainWindowSettingsStoreExtension.h"
#include "ZrQtTestWaits.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

using Extension = ZrMainWindowSettingsStoreExtension;

class ZrMainWindowSettingsStoreExtensionTest : public ZrWidgetTest
{
protected:
    // A window with one dock, served by an extension on the shared store.
    struct Window
    {
        // The dock needs an object name because QMainWindow finds docks by it in saved state. The
        // extension comes last, when the window already has its content.
        Window(std::shared_ptr<ZrSettingsStore> store, Extension::ZrTriggerMode mode)
        {
            window.setCentralWidget(new QWidget);
            dock->setObjectName(QStringLiteral("dock"));
            dock->setWidget(new QWidget);
            window.addDockWidget(Qt::LeftDockWidgetArea, dock);
            extension = new Extension(&window, std::move(store), QStringLiteral("state"), QStringLiteral("geometry"),
                                      mode);
        }
        // Declared before the dock, whose initializer takes this window as parent; the window then
        // deletes the dock.
        QMainWindow window;
        QDockWidget *dock = new QDockWidget(QStringLiteral("Dock"), &window);
        Extension *extension = nullptr;
    };

    std::shared_ptr<ZrInMemorySettingsStore> m_store = std::make_shared<ZrInMemorySettingsStore>();
};

} // namespace

TEST_F(ZrMainWindowSettingsStoreExtensionTest, FirstShowMaximisesAndCloseSavesBothKeys)
{
    Window w(m_store, Extension::onFirstShowAndClose);
    QSignalSpy restored(w.extension, &Extension::restoreRequired);
    w.window.show();
    QTRY_COMPARE_WITH_TIMEOUT(restored.count(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(w.window.isMaximized(), 5000);
    // Restoring on an empty store must not write anything; the first save comes with the close.
    EXPECT_FALSE(m_store->binaryValue(QStringLiteral("state")));
    w.window.close();
    ASSERT_TRUE(m_store->binaryValue(QStringLiteral("state")));
    ASSERT_TRUE(m_store->binaryValue(QStringLiteral("geometry")));
    // The stored bytes are those of saveState() with version 0, so restoring has to use the same
    // version.
    EXPECT_EQ(*m_store->binaryValue(QStringLiteral("state")), w.window.saveState(0));

    // A second show of the same window restores nothing.
    w.window.show();
    // A signal that must not come cannot be waited for, so the test gives it a fixed time and then
    // checks that the count is unchanged.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(restored.count(), 1);
}

// Three windows follow each other on one store: the first closes in normal size with its dock
// hidden, the second checks that and closes maximised, the third must come up maximised.
TEST_F(ZrMainWindowSettingsStoreExtensionTest, NormalAndMaximisedWindowsComeBackAsSaved)
{
    QRect saved;
    {
        Window w(m_store, Extension::onFirstShowAndClose);
        w.window.show();
        QTRY_VERIFY_WITH_TIMEOUT(w.window.isMaximized(), 5000);
        w.window.showNormal();
        w.window.setGeometry(40, 50, 420, 310);
        w.dock->hide();
        saved = w.window.geometry();
        w.window.close();
    }
    {
        Window w(m_store, Extension::onFirstShowAndClose);
        QSignalSpy restored(w.extension, &Extension::restoreRequired);
        w.window.show();
        QTRY_COMPARE_WITH_TIMEOUT(restored.count(), 1, 5000);
        // A stored normal geometry takes precedence over the maximising of a first show.
        EXPECT_FALSE(w.window.isMaximized());
        EXPECT_EQ(w.window.geometry(), saved);
        EXPECT_FALSE(w.dock->isVisible());
        w.window.showMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(w.window.isMaximized(), 5000);
        w.window.close();
    }
    Window w(m_store, Extension::onFirstShowAndClose);
    QSignalSpy restored(w.extension, &Extension::restoreRequired);
    w.window.show();
    QTRY_COMPARE_WITH_TIMEOUT(restored.count(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(w.window.isMaximized(), 5000);
    // The available area, as far as the platform's frame lets the client area fill it.
    const QRect available = w.window.screen()->availableGeometry();
    const QRect normal = w.window.normalGeometry();
    EXPECT_TRUE(available.contains(normal)) << normal.x() << "," << normal.y();
    // Allows 8 pixels for the window frame: with 1920 available the normal width must be at least
    // 1912.
    EXPECT_GE(normal.width(), available.width() - 8);
    EXPECT_GE(normal.height(), available.height() - 8);
}

TEST_F(ZrMainWindowSettingsStoreExtensionTest, EveryShowAndHideSavesAndRestoresEachTime)
{
    Window w(m_store, Extension::onEveryShowAndHide);
    QSignalSpy restored(w.extension, &Extension::restoreRequired);
    QSignalSpy saved(w.extension, &Extension::saveRequired);
    for (int round = 1; round <= 2; ++round) {
        w.window.show();
        QTRY_COMPARE_WITH_TIMEOUT(restored.count(), round, 5000);
        w.window.hide();
        // Saving happens inside hide(), so the count is right without a wait.
        EXPECT_EQ(saved.count(), round);
    }
    // Without a store the signals still come, nothing is stored.
    Window bare(nullptr, Extension::onEveryShowAndHide);
    QSignalSpy bareRestored(bare.extension, &Extension::restoreRequired);
    bare.window.show();
    QTRY_COMPARE_WITH_TIMEOUT(bareRestored.count(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(bare.window.isMaximized(), 5000);
}

TEST_F(ZrMainWindowSettingsStoreExtensionTest, StateChangeBringsAWindowOffTheDesktopBack)
{
    Window w(m_store, Extension::onEveryShowAndHide);
    // Bytes that are no saved geometry. The restore signal must come regardless.
    m_store->setBinary(QStringLiteral("geometry"), QByteArray("none"));
    QSignalSpy restored(w.extension, &Extension::restoreRequired);
    w.window.show();
    QTRY_COMPARE_WITH_TIMEOUT(restored.count(), 1, 5000);
    const QRect available = w.window.screen()->availableGeometry();
    w.window.showNormal();
    // Puts the window 500 pixels beyond the lower right corner, so that no part of it touches the
    // available area.
    w.window.setGeometry(available.right() + 500, available.bottom() + 500, 300, 200);
    ASSERT_FALSE(available.intersects(w.window.frameGeometry()));
    // Minimising is the state change that makes the extension act; the whole frame must then lie
    // inside the available area again.
    w.window.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY_WITH_TIMEOUT(available.contains(w.window.frameGeometry()), 5000);
}
