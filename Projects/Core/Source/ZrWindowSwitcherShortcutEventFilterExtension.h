#pragma once

#include "ZrCoreExport.h"
#include "ZrWindowSwitcher.h"
#include "ZrWindowTypes.h"

#include <QEvent>
#include <QObject>

// The keyboard half of the window switcher: an event filter on the application object that
// turns Control+trigger key strokes into the switcher's signals and keeps its state (inactive,
// or active while Control is held). A foreign host feeds it its own key messages through the
// exported functions below. Its diagnostics are Qt debug messages. GUI thread only.
class ZRCORE_EXPORT ZrWindowSwitcherShortcutEventFilterExtension : public QObject
{
    Q_OBJECT
public:
    ~ZrWindowSwitcherShortcutEventFilterExtension() override;

    // The one filter, made on the first call with that key; later keys are ignored. Null before
    // the application object exists; the exported functions then answer false and do nothing.
    static ZrWindowSwitcherShortcutEventFilterExtension *Instance(Qt::Key key);

    bool isSwitcherStateActive() const;
    // True when the key is consumed.
    bool processKeyEvent(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void deactivateWindowSwitcher();
    void triggerSelectNextWindow();
    void triggerSelectPreviousWindow();
    void triggerReleaseWindowSwitcher();
    void triggerCancelWindowSwitcher();
    void triggerKeyUpOnWindowSwitcher();
    void triggerKeyDownOnWindowSwitcher();
    void triggerKeyLeftOnWindowSwitcher();
    void triggerKeyRightOnWindowSwitcher();

signals:
    void windowSwitcherActivated(ZrWindowSwitcher::Direction direction);
    void selectNextWindow();
    void selectPreviousWindow();
    void keyLeftPressed();
    void keyRightPressed();
    void keyUpPressed();
    void keyDownPressed();
    void windowSwitcherReleased();
    void windowSwitcherCanceled();

private:
    explicit ZrWindowSwitcherShortcutEventFilterExtension(Qt::Key key);

    bool processKeyPress(int key, Qt::KeyboardModifiers modifiers);
    bool processKeyRelease(int key, Qt::KeyboardModifiers modifiers);

    enum SwitcherState { Active = 0, Inactive = 1 };

    Qt::Key m_triggerKey;
    int m_state = Inactive;
};

extern "C" {
ZRCORE_EXPORT bool IsWindowSwitcherInActiveState();
ZRCORE_EXPORT bool WindowSwitcherProcessKeyEvent(int type, int key, int modifiers);
// WM_KEYDOWN and WM_KEYUP of nine virtual keys (Tab, Return, Shift, Control, Escape and the
// arrows); false for every other message or key.
ZRCORE_EXPORT bool WindowSwitcherProcessWindowsKeyEvent(HWND window, UINT message,
                                                        WPARAM virtualKey);
ZRCORE_EXPORT void WindowSwitcherTriggerSelectNextWindow();
ZRCORE_EXPORT void WindowSwitcherTriggerSelectPreviousWindow();
ZRCORE_EXPORT void WindowSwitcherTriggerReleaseWindowSwitcher();
ZRCORE_EXPORT void WindowSwitcherTriggerCancelWindowSwitcher();
ZRCORE_EXPORT void WindowSwitcherTriggerKeyUpOnWindowSwitcher();
ZRCORE_EXPORT void WindowSwitcherTriggerKeyDownOnWindowSwitcher();
ZRCORE_EXPORT void WindowSwitcherTriggerKeyLeftOnWindowSwitcher();
ZRCORE_EXPORT void WindowSwitcherTriggerKeyRightOnWindowSwitcher();
}
