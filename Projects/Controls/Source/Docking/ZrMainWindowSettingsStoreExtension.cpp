/*
 * Saves a main window's dock layout and geometry to a settings store and brings them back, driven
 * by helper objects that watch the window. Depending on the mode, this happens on first show and
 * close, or on each show and hide. Window state changes also trigger a check that the window is
 * still on screen.
 */
#include "ZrMainWindowSettingsStoreExtension.h"

#include "ZrControlUtils.h"
#include "ZrSettingsStore.h"
#include "ZrWidgetFirstShownExtension.h"
#include "ZrWidgetHiddenExtension.h"
#include "ZrWidgetShownExtension.h"
#include "ZrWindowClosedExtension.h"
#include "ZrWindowStateChangedExtension.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QMainWindow>

ZrMainWindowSettingsStoreExtension::ZrMainWindowSettingsStoreExtension(QMainWindow *window,
                                                                       std::shared_ptr<ZrSettingsStore> store,
                                                                       const QString &stateKey,
                                                                       const QString &geometryKey, ZrTriggerMode mode)
    : QObject(window)
    , m_settingsStore(std::move(store))
    , m_window(window)
    , m_stateKey(stateKey)
    , m_geometryKey(geometryKey)
{
    if (mode != onFirstShowAndClose) {
        auto *shown = new ZrWidgetShownExtension(window);
        auto *hidden = new ZrWidgetHiddenExtension(window);
        // Queued, so the restore runs from the event loop after the show has been handled; the
        // save below is connected without queuing.
        connect(shown, SIGNAL(shown()), this, SLOT(restoreSettings()), Qt::QueuedConnection);
        connect(hidden, SIGNAL(hidden()), this, SLOT(saveSettings()));
    } else {
        auto *firstShown = new ZrWidgetFirstShownExtension(window);
        auto *closed = new ZrWindowClosedExtension(window);
        connect(firstShown, SIGNAL(firstShown()), this, SLOT(restoreSettings()), Qt::QueuedConnection);
        connect(closed, SIGNAL(closed()), this, SLOT(saveSettings()));
    }
    auto *stateChanged = new ZrWindowStateChangedExtension(window);
    connect(stateChanged, SIGNAL(windowStateChanged(Qt::WindowStates)), this, SLOT(ensureVisible()));
}

void ZrMainWindowSettingsStoreExtension::saveSettings()
{
    if (m_settingsStore) {
        m_settingsStore->setBinary(m_stateKey, m_window->saveState(0));
        m_settingsStore->setBinary(m_geometryKey, m_window->saveGeometry());
    }
    // Emitted even without a store, so listeners can still save their own data.
    emit saveRequired();
}

void ZrMainWindowSettingsStoreExtension::restoreSettings()
{
    // Stays true when there is no store or no saved geometry, so such a window opens maximized.
    bool maximized = true;
    if (m_settingsStore) {
        if (const auto geometry = m_settingsStore->binaryValue(m_geometryKey)) {
            m_window->restoreGeometry(*geometry);
            if (m_window->isMaximized()) {
                const QRect available = QApplication::desktop()->availableGeometry(m_window);
                // isMaximized() was just true, so the XOR clears the flag. The window then takes
                // the full available area as a normal window, giving restoreState a realistic size
                // to lay the docks out in; showMaximized at the end sets the flag again.
                m_window->setWindowState(m_window->windowState() ^ Qt::WindowMaximized);
                m_window->setGeometry(available);
            } else {
                maximized = false;
            }
        }
        // Comes after the geometry because the dock sizes must fit the window's current size.
        if (const auto state = m_settingsStore->binaryValue(m_stateKey))
            m_window->restoreState(*state, 0);
    }
    emit restoreRequired();
    if (maximized)
        m_window->showMaximized();
}

void ZrMainWindowSettingsStoreExtension::ensureVisible()
{
    ZrControlUtils::EnsureWindowVisible(m_window);
    // Centering is only the fallback for a geometry that is still invalid after the first call.
    if (!ZrControlUtils::IsGeometryValid(m_window, false))
        ZrControlUtils::CenterWidgetToScreen(m_window);
}
