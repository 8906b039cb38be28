/*
 * Provides ready-made actions, so that menus, tool bars and context menus across the program show
 * the same command in the same way. An owner creates one, adds it to a widget and connects its
 * signals. The classes keep no data members, so what varies lives in QAction itself: text, check
 * mark and enabled state. Nearly all derive from ZrAction, but ZrCloseWindowAction and
 * ZrShowFullscreenAction derive from QAction directly and cannot be passed where a ZrAction is
 * expected. The closing actions also need a widget among their parents, since that is how they
 * find their window.
 */
#pragma once

#include "ZrAction.h"
#include "ZrControlsExport.h"

#include <QAction>

// The catalogue of standard actions: each gives itself its fixed text, tool tip, icon, shortcut
// and checkable state; the owner connects triggered or toggled. Only the window-closing actions
// and the dock-window action carry behaviour.

class ZRCONTROLS_EXPORT ZrAboutAction : public ZrAction
{
    Q_OBJECT

public:
    // Explicit, so that a QObject pointer does not turn into an action unnoticed. With the default
    // nullptr no parent deletes the action, and the creator has to.
    explicit ZrAboutAction(QObject *parent = nullptr);
    // Defined in the .cpp, so its body can change without recompiling the code that includes this
    // header.
    ~ZrAboutAction() override;
};

class ZRCONTROLS_EXPORT ZrAddAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrAddAction(QObject *parent = nullptr);
    ~ZrAddAction() override;
};

class ZRCONTROLS_EXPORT ZrAddSubAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrAddSubAction(QObject *parent = nullptr);
    ~ZrAddSubAction() override;
};

// Marking all, inverting and unmarking all are three independent actions. None of them enables,
// disables or updates the others.
class ZRCONTROLS_EXPORT ZrCheckAllAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrCheckAllAction(QObject *parent = nullptr);
    ~ZrCheckAllAction() override;
};

class ZRCONTROLS_EXPORT ZrCheckInvertAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrCheckInvertAction(QObject *parent = nullptr);
    ~ZrCheckInvertAction() override;
};

class ZRCONTROLS_EXPORT ZrCheckNoneAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrCheckNoneAction(QObject *parent = nullptr);
    ~ZrCheckNoneAction() override;
};

class ZRCONTROLS_EXPORT ZrCheckOccupiedOnlyAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrCheckOccupiedOnlyAction(QObject *parent = nullptr);
    ~ZrCheckOccupiedOnlyAction() override;
};

class ZRCONTROLS_EXPORT ZrClearSearchAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrClearSearchAction(QObject *parent = nullptr);
    ~ZrClearSearchAction() override;
};

// Sets no icon of its own. A QToolButton without an icon shows the text instead, so in a tool bar
// this takes more room than its neighbours.
class ZRCONTROLS_EXPORT ZrCollapseAllAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrCollapseAllAction(QObject *parent = nullptr);
    ~ZrCollapseAllAction() override;
};

class ZRCONTROLS_EXPORT ZrColorAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrColorAction(QObject *parent = nullptr);
    ~ZrColorAction() override;
};

class ZRCONTROLS_EXPORT ZrCopyAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrCopyAction(QObject *parent = nullptr);
    ~ZrCopyAction() override;
};

class ZRCONTROLS_EXPORT ZrDeleteAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrDeleteAction(QObject *parent = nullptr);
    ~ZrDeleteAction() override;
};

class ZRCONTROLS_EXPORT ZrDuplicateAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrDuplicateAction(QObject *parent = nullptr);
    ~ZrDuplicateAction() override;
};

class ZRCONTROLS_EXPORT ZrEditAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrEditAction(QObject *parent = nullptr);
    ~ZrEditAction() override;
};

class ZRCONTROLS_EXPORT ZrExpandAllAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrExpandAllAction(QObject *parent = nullptr);
    ~ZrExpandAllAction() override;
};

class ZRCONTROLS_EXPORT ZrExportAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrExportAction(QObject *parent = nullptr);
    ~ZrExportAction() override;
};

class ZRCONTROLS_EXPORT ZrExportAsCSVAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrExportAsCSVAction(QObject *parent = nullptr);
    ~ZrExportAsCSVAction() override;
};

class ZRCONTROLS_EXPORT ZrExportAsPdfAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrExportAsPdfAction(QObject *parent = nullptr);
    ~ZrExportAsPdfAction() override;
};

class ZRCONTROLS_EXPORT ZrFactoryResetAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrFactoryResetAction(QObject *parent = nullptr);
    ~ZrFactoryResetAction() override;
};

// Starts unchecked, and its check mark is the only filter state it has. The filter criteria have
// to be kept by the owner.
class ZRCONTROLS_EXPORT ZrFilterAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrFilterAction(QObject *parent = nullptr);
    ~ZrFilterAction() override;
};

class ZRCONTROLS_EXPORT ZrHtmlAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrHtmlAction(QObject *parent = nullptr);
    ~ZrHtmlAction() override;
};

class ZRCONTROLS_EXPORT ZrImportAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrImportAction(QObject *parent = nullptr);
    ~ZrImportAction() override;
};

class ZRCONTROLS_EXPORT ZrMarkAllOfSameLevelAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrMarkAllOfSameLevelAction(QObject *parent = nullptr);
    ~ZrMarkAllOfSameLevelAction() override;
};

class ZRCONTROLS_EXPORT ZrMarkCurrentAndChildsAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrMarkCurrentAndChildsAction(QObject *parent = nullptr);
    ~ZrMarkCurrentAndChildsAction() override;
};

class ZRCONTROLS_EXPORT ZrMoveDownAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrMoveDownAction(QObject *parent = nullptr);
    ~ZrMoveDownAction() override;
};

class ZRCONTROLS_EXPORT ZrMoveLeftAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrMoveLeftAction(QObject *parent = nullptr);
    ~ZrMoveLeftAction() override;
};

class ZRCONTROLS_EXPORT ZrMoveRightAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrMoveRightAction(QObject *parent = nullptr);
    ~ZrMoveRightAction() override;
};

class ZRCONTROLS_EXPORT ZrMoveUpAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrMoveUpAction(QObject *parent = nullptr);
    ~ZrMoveUpAction() override;
};

class ZRCONTROLS_EXPORT ZrNewAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrNewAction(QObject *parent = nullptr);
    ~ZrNewAction() override;
};

class ZRCONTROLS_EXPORT ZrOpenAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrOpenAction(QObject *parent = nullptr);
    ~ZrOpenAction() override;
};

class ZRCONTROLS_EXPORT ZrOpenFileAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrOpenFileAction(QObject *parent = nullptr);
    ~ZrOpenFileAction() override;
};

class ZRCONTROLS_EXPORT ZrPasteAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrPasteAction(QObject *parent = nullptr);
    ~ZrPasteAction() override;
};

class ZRCONTROLS_EXPORT ZrPrintAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrPrintAction(QObject *parent = nullptr);
    ~ZrPrintAction() override;
};

class ZRCONTROLS_EXPORT ZrReloadAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrReloadAction(QObject *parent = nullptr);
    ~ZrReloadAction() override;
};

// Not linked to ZrFilterAction: triggering it leaves that action's check mark alone, so the owner
// has to clear the mark if it should follow.
class ZRCONTROLS_EXPORT ZrResetFilterAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrResetFilterAction(QObject *parent = nullptr);
    ~ZrResetFilterAction() override;
};

// Like any QAction it starts enabled. Nothing here tracks whether there is something to save, so
// the owner must call setEnabled() as that changes.
class ZRCONTROLS_EXPORT ZrSaveAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrSaveAction(QObject *parent = nullptr);
    ~ZrSaveAction() override;
};

class ZRCONTROLS_EXPORT ZrSaveAsAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrSaveAsAction(QObject *parent = nullptr);
    ~ZrSaveAsAction() override;
};

class ZRCONTROLS_EXPORT ZrSaveFileAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrSaveFileAction(QObject *parent = nullptr);
    ~ZrSaveFileAction() override;
};

class ZRCONTROLS_EXPORT ZrSearchAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrSearchAction(QObject *parent = nullptr);
    ~ZrSearchAction() override;
};

class ZRCONTROLS_EXPORT ZrSelectDirAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrSelectDirAction(QObject *parent = nullptr);
    ~ZrSelectDirAction() override;
};

class ZRCONTROLS_EXPORT ZrSelectFileAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrSelectFileAction(QObject *parent = nullptr);
    ~ZrSelectFileAction() override;
};

// Opens no window by itself; the receiver of triggered has to create or raise it.
class ZRCONTROLS_EXPORT ZrSettingsAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrSettingsAction(QObject *parent = nullptr);
    ~ZrSettingsAction() override;
};

class ZRCONTROLS_EXPORT ZrShowAllDockkWindowsOfGroupAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrShowAllDockkWindowsOfGroupAction(QObject *parent = nullptr);
    ~ZrShowAllDockkWindowsOfGroupAction() override;
};

class ZRCONTROLS_EXPORT ZrSortAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrSortAction(QObject *parent = nullptr);
    ~ZrSortAction() override;
};

class ZRCONTROLS_EXPORT ZrUnmarkAllOfTheSameLevelAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrUnmarkAllOfTheSameLevelAction(QObject *parent = nullptr);
    ~ZrUnmarkAllOfTheSameLevelAction() override;
};

class ZRCONTROLS_EXPORT ZrUnmarkCurrentAndChildsAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrUnmarkCurrentAndChildsAction(QObject *parent = nullptr);
    ~ZrUnmarkCurrentAndChildsAction() override;
};

// Checkable like ZrHtmlAction, but the two check marks are independent of each other.
class ZRCONTROLS_EXPORT ZrWebBowserAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrWebBowserAction(QObject *parent = nullptr);
    ~ZrWebBowserAction() override;
};

// Checkable, so it can stand for a lasting mode. Connect toggled to follow every change of the
// mark, or triggered to hear just the user's clicks.
class ZRCONTROLS_EXPORT ZrZoomFitPageAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrZoomFitPageAction(QObject *parent = nullptr);
    ~ZrZoomFitPageAction() override;
};

class ZRCONTROLS_EXPORT ZrZoomFitWidthAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrZoomFitWidthAction(QObject *parent = nullptr);
    ~ZrZoomFitWidthAction() override;
};

// Holds neither a zoom factor nor a limit. The receiver chooses the step and must stop at its own
// maximum.
class ZRCONTROLS_EXPORT ZrZoomInAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrZoomInAction(QObject *parent = nullptr);
    ~ZrZoomInAction() override;
};

class ZRCONTROLS_EXPORT ZrZoomOutAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrZoomOutAction(QObject *parent = nullptr);
    ~ZrZoomOutAction() override;
};

class ZRCONTROLS_EXPORT ZrZoomResetAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrZoomResetAction(QObject *parent = nullptr);
    ~ZrZoomResetAction() override;
};

// Closes the window of its nearest widget ancestor; nothing without one.
class ZRCONTROLS_EXPORT ZrCloseWindowAction : public QAction
{
    Q_OBJECT

public:
    // Pass a widget that lies inside the window to be closed, or an object below such a widget.
    // With the default nullptr the action can be shown and triggered but closes nothing.
    explicit ZrCloseWindowAction(QObject *parent = nullptr);
    ~ZrCloseWindowAction() override;

private slots:
    // Private, yet reachable through the signal connection made in the constructor, since Qt calls
    // slots by way of the meta-object. Other code closes the window by calling trigger().
    void closeWindow();
};

// Only closes the window. It undoes no changes, so whatever has to be discarded must be handled by
// the window or by a further slot.
class ZRCONTROLS_EXPORT ZrCloseWindowCancelAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrCloseWindowCancelAction(QObject *parent = nullptr);
    ~ZrCloseWindowCancelAction() override;

private slots:
    // Each closing class declares its own slot, because the string-based connection looks it up in
    // that class's meta-object.
    void closeWindow();
};

// Applies nothing before it closes. The window can do so in its closeEvent(), which runs during
// the close and can still refuse it.
class ZRCONTROLS_EXPORT ZrCloseWindowOkAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrCloseWindowOkAction(QObject *parent = nullptr);
    ~ZrCloseWindowOkAction() override;

private slots:
    void closeWindow();
};

// Useful where a list of actions is built up and a divider has to be an action like the others.
// One instance has one place per widget, so each further divider in the same menu needs its own
// object.
class ZRCONTROLS_EXPORT ZrSeparatorAction : public ZrAction
{
    Q_OBJECT

public:
    explicit ZrSeparatorAction(QObject *parent = nullptr);
    ~ZrSeparatorAction() override;
};

// Checkable; switches nothing itself.
class ZRCONTROLS_EXPORT ZrShowFullscreenAction : public QAction
{
    Q_OBJECT

public:
    // The owner has to connect the signal and switch the window. If the window leaves fullscreen
    // by another way, the owner must also reset the check mark.
    explicit ZrShowFullscreenAction(QObject *parent = nullptr);
    ~ZrShowFullscreenAction() override;
};

// Its text follows its checked state when it is triggered.
class ZRCONTROLS_EXPORT ZrMoveDockWindowsToContainerAction : public ZrAction
{
    Q_OBJECT

public:
    // Starts unchecked, which stands for the dock windows being in the main window. An owner that
    // restores the other state with setChecked(true) has to set the matching text itself.
    explicit ZrMoveDockWindowsToContainerAction(QObject *parent = nullptr);
    ~ZrMoveDockWindowsToContainerAction() override;

private slots:
    // Receives the new check state from triggered and changes nothing but the text. Moving the
    // dock windows is left to the slot the owner connects.
    void updateState(bool checked);
};
