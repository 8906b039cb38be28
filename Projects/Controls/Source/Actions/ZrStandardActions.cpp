/*
 * Fills in the captions, icons, shortcuts and check behaviour of the standard actions, almost
 * wholly in their constructors. The plain ones have no slot of their own, so what a trigger does
 * depends on what the owner connects. The three window-closing actions connect triggered to their
 * own closeWindow() slot, and all three end in the helper closeWindowOf(), which finds the window
 * through the action's parent. ZrMoveDockWindowsToContainerAction swaps its text after
 * construction through updateState(). Texts are translated once, when a constructor runs, so the
 * translator must be installed before the actions are created.
 */
#include "ZrStandardActions.h"

#include "ZrIcon.h"
#include "ZrStandardShortcuts.h"
#include "ZrStockIcon.h"

#include "ZrIcon.h"
#include "ZrStockIcon.h"

#include <QWidget>

// tr() is the static function that Q_OBJECT adds to this class, so the strings are looked up under
// the context ZrAboutAction. Renaming a class here therefore cuts it off from its existing
// translations.
ZrAboutAction::ZrAboutAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_help_about(16));
    setText(tr("About"));
    setToolTip(tr("Shows information about the program"));
}

// There is nothing to release by hand in this or the other destructors. The QAction base takes the
// action off the widgets it was added to.
ZrAboutAction::~ZrAboutAction() = default;

ZrAddAction::ZrAddAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_add(16));
    setText(tr("Add"));
    setToolTip(tr("Add a new item"));
    // A shortcut works only after the action has been added to a widget, for example with
    // addAction() on a window, menu or tool bar. Having a widget as parent is not enough.
    setShortcut(ZrAddShortcut());
}

ZrAddAction::~ZrAddAction() = default;

ZrAddSubAction::ZrAddSubAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_add_sub(16));
    setText(tr("Add sub"));
    setToolTip(tr("Add a new sub item"));
    // Has to differ from ZrAddShortcut() where both actions are active in one window, since Qt
    // treats a clash as ambiguous and triggers neither.
    setShortcut(ZrAddSubShortcut());
}

ZrAddSubAction::~ZrAddSubAction() = default;

// The action is a command and not itself checkable. The marks it speaks of belong to the items,
// and the receiver of triggered has to change them.
ZrCheckAllAction::ZrCheckAllAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::check_all(16));
    setText(tr("Mark all"));
    setToolTip(tr("Mark all items"));
}

ZrCheckAllAction::~ZrCheckAllAction() = default;

ZrCheckInvertAction::ZrCheckInvertAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::check_invert(16));
    setText(tr("Invert checks"));
    setToolTip(tr("Invert all checks"));
}

ZrCheckInvertAction::~ZrCheckInvertAction() = default;

ZrCheckNoneAction::ZrCheckNoneAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::check_none(16));
    setText(tr("Unmark all"));
    setToolTip(tr("Unmark all items"));
}

ZrCheckNoneAction::~ZrCheckNoneAction() = default;

// Without a tool tip of its own, QAction falls back on the text, here "Mark occupied only".
ZrCheckOccupiedOnlyAction::ZrCheckOccupiedOnlyAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::check_partly(16));
    setText(tr("Mark occupied only"));
}

ZrCheckOccupiedOnlyAction::~ZrCheckOccupiedOnlyAction() = default;

// The user sees this as removing a filter, not as clearing a search. ZrResetFilterAction is a
// separate action with its own icon and wording.
ZrClearSearchAction::ZrClearSearchAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::bin(16));
    setText(tr("Remove filter"));
    setToolTip(tr("Clear the filter and display all items"));
}

ZrClearSearchAction::~ZrClearSearchAction() = default;

ZrCollapseAllAction::ZrCollapseAllAction(QObject *parent)
    : ZrAction(parent)
{
    setText(tr("Collapse all branches"));
}

ZrCollapseAllAction::~ZrCollapseAllAction() = default;

// The action stores no color. The receiver of triggered has to know which one was chosen and which
// items are selected.
ZrColorAction::ZrColorAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::color(16));
    setText(tr("Set color"));
    setToolTip(tr("Sets the choosen color to the selected items"));
}

ZrColorAction::~ZrColorAction() = default;

ZrCopyAction::ZrCopyAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_copy(16));
    setText(tr("Copy"));
    setToolTip(tr("Copies the selected item"));
    setShortcut(ZrCopyShortcut());
}

ZrCopyAction::~ZrCopyAction() = default;

// Asks for no confirmation: a click or the shortcut emits triggered at once, so a question to the
// user belongs in the connected slot.
ZrDeleteAction::ZrDeleteAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_delete(16));
    setText(tr("Remove"));
    setToolTip(tr("Remove the selected item"));
    setShortcut(ZrDeleteShortcut());
}

ZrDeleteAction::~ZrDeleteAction() = default;

ZrDuplicateAction::ZrDuplicateAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_duplicate(16));
    setText(tr("Duplicate"));
    setToolTip(tr("Duplicates the selected item"));
    setShortcut(ZrDuplicateShortcut());
}

ZrDuplicateAction::~ZrDuplicateAction() = default;

ZrEditAction::ZrEditAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_edit(16));
    setText(tr("Edit"));
    setToolTip(tr("Edit the selected item"));
    setShortcut(ZrEditShortcut());
}

ZrEditAction::~ZrEditAction() = default;

ZrExpandAllAction::ZrExpandAllAction(QObject *parent)
    : ZrAction(parent)
{
    setText(tr("Expand all branches"));
}

ZrExpandAllAction::~ZrExpandAllAction() = default;

ZrExportAction::ZrExportAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::data_export(16));
    // By desktop convention the three dots tell the user that further input is asked for before
    // anything is exported.
    setText(tr("Export..."));
    setToolTip(QString());
}

ZrExportAction::~ZrExportAction() = default;

ZrExportAsCSVAction::ZrExportAsCSVAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_csv_export(16));
    setText(tr("CSV export"));
    setToolTip(tr("Exports the current symbol list to a CSV file"));
}

ZrExportAsCSVAction::~ZrExportAsCSVAction() = default;

ZrExportAsPdfAction::ZrExportAsPdfAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::page_copy(16));
    setText(tr("PDF export..."));
    setToolTip(tr("Export the current document to pdf."));
}

ZrExportAsPdfAction::~ZrExportAsPdfAction() = default;

// Connects nothing, so neither a confirmation nor the reset itself takes place here. Both are up
// to the receiver of triggered.
ZrFactoryResetAction::ZrFactoryResetAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_factoryreset(16));
    setText(tr("Factory settings"));
    setToolTip(tr("Restores the factory settings"));
}

ZrFactoryResetAction::~ZrFactoryResetAction() = default;

ZrFilterAction::ZrFilterAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_filter(16));
    setText(tr("Filter"));
    setToolTip(tr("Filters the items"));
    // Each trigger now flips the check mark, and triggered(bool) carries the new state: the first
    // click gives true, the second false. A setChecked() call that changes the state emits toggled
    // but not triggered.
    setCheckable(true);
}

ZrFilterAction::~ZrFilterAction() = default;

ZrHtmlAction::ZrHtmlAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::html(16));
    // The ampersand is not displayed. It makes H the key that picks this entry in an open menu,
    // and a literal ampersand would have to be written twice.
    setText(tr("Send as &Html"));
    setCheckable(true);
}

ZrHtmlAction::~ZrHtmlAction() = default;

ZrImportAction::ZrImportAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::data_import(16));
    setText(tr("Import..."));
    setToolTip(QString());
}

ZrImportAction::~ZrImportAction() = default;

ZrMarkAllOfSameLevelAction::ZrMarkAllOfSameLevelAction(QObject *parent)
    : ZrAction(parent)
{
    setText(tr("Mark all branches of the same level"));
}

ZrMarkAllOfSameLevelAction::~ZrMarkAllOfSameLevelAction() = default;

ZrMarkCurrentAndChildsAction::ZrMarkCurrentAndChildsAction(QObject *parent)
    : ZrAction(parent)
{
    setText(tr("Mark current branch and childs"));
}

ZrMarkCurrentAndChildsAction::~ZrMarkCurrentAndChildsAction() = default;

ZrMoveDownAction::ZrMoveDownAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::arrow_short_bottom(16));
    setText(tr("Move Down"));
    setToolTip(tr("Move the selected item down"));
    // QAction repeats a held shortcut by default, so holding the keys can emit triggered many
    // times in a row. The receiver must cope with an item that has already reached the last place.
    setShortcut(ZrMoveDownShortcut());
}

ZrMoveDownAction::~ZrMoveDownAction() = default;

ZrMoveLeftAction::ZrMoveLeftAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::arrow_short_left(16));
    setText(tr("Move Left"));
    setToolTip(tr("Move the selected item left"));
    setShortcut(ZrMoveLeftShortcut());
}

ZrMoveLeftAction::~ZrMoveLeftAction() = default;

ZrMoveRightAction::ZrMoveRightAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::arrow_short_right(16));
    setText(tr("Move Right"));
    setToolTip(tr("Move the selected item right"));
    setShortcut(ZrMoveRightShortcut());
}

ZrMoveRightAction::~ZrMoveRightAction() = default;

ZrMoveUpAction::ZrMoveUpAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::arrow_short_up(16));
    setText(tr("Move up"));
    setToolTip(tr("Move the selected item up"));
    setShortcut(ZrMoveUpShortcut());
}

ZrMoveUpAction::~ZrMoveUpAction() = default;

// Unlike ZrOpenAction and ZrSaveAction, this one sets no shortcut, so an owner that wants one must
// call setShortcut() itself.
ZrNewAction::ZrNewAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::document(16));
    setText(tr("&New"));
}

ZrNewAction::~ZrNewAction() = default;

ZrOpenAction::ZrOpenAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::folder_open_16(16));
    // No tool tip is set, and QAction's own fallback drops the ampersand, so "&Open" gives "Open"
    // there.
    setText(tr("&Open"));
    setShortcut(ZrOpenShortcut());
}

ZrOpenAction::~ZrOpenAction() = default;

// Shares the icon of ZrOpenAction but sets no shortcut, so the two can sit in one window without
// competing for the same keys.
ZrOpenFileAction::ZrOpenFileAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::folder_open_16(16));
    setText(tr("Open file"));
    setToolTip(tr("Opens a file with the standard application"));
}

ZrOpenFileAction::~ZrOpenFileAction() = default;

ZrPasteAction::ZrPasteAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_paste(16));
    setText(tr("Paste"));
    setToolTip(tr("Pastes the contents of the clipboard"));
    setShortcut(ZrPasteShortcut());
}

ZrPasteAction::~ZrPasteAction() = default;

ZrPrintAction::ZrPrintAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::printer(16));
    setText(tr("&Print"));
    setToolTip(tr("Open the printer dialog for printng the current document."));
}

ZrPrintAction::~ZrPrintAction() = default;

ZrReloadAction::ZrReloadAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_refresh(16));
    setText(tr("Reload"));
    setToolTip(tr("Reloads the items"));
}

ZrReloadAction::~ZrReloadAction() = default;

ZrResetFilterAction::ZrResetFilterAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_filter_remove(16));
    setText(tr("Reset filter"));
    setToolTip(tr("Resets all filters."));
}

ZrResetFilterAction::~ZrResetFilterAction() = default;

ZrSaveAction::ZrSaveAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_save(16));
    setText(tr("&Save"));
    setShortcut(ZrSaveShortcut());
}

ZrSaveAction::~ZrSaveAction() = default;

ZrSaveAsAction::ZrSaveAsAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_save_as(16));
    setText(tr("&Save as"));
    setShortcut(ZrSaveAsShortcut());
}

ZrSaveAsAction::~ZrSaveAsAction() = default;

// Shares the icon of ZrSaveAction, so where both are shown without text only the tool tip tells
// them apart. It takes no shortcut.
ZrSaveFileAction::ZrSaveFileAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_save(16));
    setText(tr("Save file(s)"));
    setToolTip(tr("Save one or many files to filesystem"));
}

ZrSaveFileAction::~ZrSaveFileAction() = default;

ZrSearchAction::ZrSearchAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::find(16));
    setText(tr("Search"));
}

ZrSearchAction::~ZrSearchAction() = default;

ZrSelectDirAction::ZrSelectDirAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::folder_open_16(16));
    setText(tr("Select directory"));
    setToolTip(tr("Select directory"));
}

ZrSelectDirAction::~ZrSelectDirAction() = default;

ZrSelectFileAction::ZrSelectFileAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::folder_open_16(16));
    setText(tr("Select file"));
    setToolTip(tr("Select file"));
}

ZrSelectFileAction::~ZrSelectFileAction() = default;

ZrSettingsAction::ZrSettingsAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::settings(16));
    setText(tr("Settings"));
    setToolTip(tr("Opens the Settings window"));
}

ZrSettingsAction::~ZrSettingsAction() = default;

// Knows nothing about the group its tool tip speaks of. The receiver has to work out which dock
// windows are meant.
ZrShowAllDockkWindowsOfGroupAction::ZrShowAllDockkWindowsOfGroupAction(QObject *parent)
    : ZrAction(parent)
{
    setText(tr("Show all dock windows"));
    setToolTip(tr("Show all dock windows of this group"));
}

ZrShowAllDockkWindowsOfGroupAction::~ZrShowAllDockkWindowsOfGroupAction() = default;

ZrSortAction::ZrSortAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_sort(16));
    setText(tr("Sort"));
    setToolTip(tr("Sorts the items"));
}

ZrSortAction::~ZrSortAction() = default;

ZrUnmarkAllOfTheSameLevelAction::ZrUnmarkAllOfTheSameLevelAction(QObject *parent)
    : ZrAction(parent)
{
    setText(tr("Unmark all branches of the same level"));
}

ZrUnmarkAllOfTheSameLevelAction::~ZrUnmarkAllOfTheSameLevelAction() = default;

ZrUnmarkCurrentAndChildsAction::ZrUnmarkCurrentAndChildsAction(QObject *parent)
    : ZrAction(parent)
{
    setText(tr("Unmark current branch and childs"));
}

ZrUnmarkCurrentAndChildsAction::~ZrUnmarkCurrentAndChildsAction() = default;

ZrWebBowserAction::ZrWebBowserAction(QObject *parent)
    : ZrAction(parent)
{
    // The one icon here that comes from ZrIcon instead of ZrStockIcon, which is why both headers
    // are needed.
    setIcon(ZrIcon::GetWebBrowserIcon(16));
    setText(tr("Send as &Html"));
    setCheckable(true);
}

ZrWebBowserAction::~ZrWebBowserAction() = default;

ZrZoomFitPageAction::ZrZoomFitPageAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::zoom_window(16));
    setText(tr("Fit whole page"));
    setToolTip(tr("Zooms so one complete page is visible"));
    // The check mark can show that the fit mode is on. Nothing here clears it when
    // ZrZoomFitWidthAction is checked, so the owner must put the two in an exclusive QActionGroup
    // or uncheck the other one itself.
    setCheckable(true);
}

ZrZoomFitPageAction::~ZrZoomFitPageAction() = default;

ZrZoomFitWidthAction::ZrZoomFitWidthAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::zoom_extents(16));
    setText(tr("Fit page width"));
    setToolTip(tr("Zooms so one page spans the window width"));
    setCheckable(true);
}

ZrZoomFitWidthAction::~ZrZoomFitWidthAction() = default;

// A single step and not a mode, hence not checkable. An owner that shows a checked fit mode has to
// uncheck it when the user zooms by hand.
ZrZoomInAction::ZrZoomInAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_zoom_in(16));
    setText(tr("Zoom in"));
    setToolTip(tr("Enlarges the document"));
    setShortcut(ZrZoomInShortcut());
}

ZrZoomInAction::~ZrZoomInAction() = default;

ZrZoomOutAction::ZrZoomOutAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_zoom_out(16));
    setText(tr("Zoom out"));
    setToolTip(tr("Reduces the size of the document"));
    setShortcut(ZrZoomOutShortcut());
}

ZrZoomOutAction::~ZrZoomOutAction() = default;

ZrZoomResetAction::ZrZoomResetAction(QObject *parent)
    : ZrAction(parent)
{
    setIcon(ZrStockIcon::action_zoom_reset(16));
    setText(tr("Reset zoom"));
    setToolTip(tr("Resets the document size to the default"));
    setShortcut(ZrZoomResetShortcut());
}

ZrZoomResetAction::~ZrZoomResetAction() = default;

namespace {

// Shared by the three closing actions, which have no common base that could hold it. An action
// parented to a tool bar inside a dialog finds the tool bar first, and window() then leads up to
// the dialog, which is closed. A QMenu is a window in its own right, so an action parented to one
// would close just the menu. close() sends a close event that the window may refuse, and the
// result is not passed on.
void closeWindowOf(QAction *action)
{
    // Null when the action has no parent or no widget is found among its parents. The trigger then
    // has no effect.
    if (QWidget *widget = action->parentWidget())
        widget->window()->close();
}

} // namespace

// Derives from QAction directly and hands icon, text and parent to its constructor. tr() may be
// used this early because it is static.
ZrCloseWindowAction::ZrCloseWindowAction(QObject *parent)
    : QAction(ZrStockIcon::action_quit(16), tr("&Close"), parent)
{
    setShortcut(ZrCloseWindowShortcut());
    // The string form is matched at run time: if closeWindow() is renamed without changing this
    // line, the code still compiles, but Qt prints a warning and the action no longer closes
    // anything. The slot takes no argument, so the checked flag of triggered is dropped.
    connect(this, SIGNAL(triggered()), this, SLOT(closeWindow()));
}

ZrCloseWindowAction::~ZrCloseWindowAction() = default;

void ZrCloseWindowAction::closeWindow()
{
    closeWindowOf(this);
}

// Sets no shortcut, so the Escape key is not bound here, and it does not clash with a
// ZrCloseWindowAction in the same window.
ZrCloseWindowCancelAction::ZrCloseWindowCancelAction(QObject *parent)
    : ZrAction(ZrStockIcon::action_cancel(16), tr("Cancel"), parent)
{
    // Slots run in the order they were connected, so this one comes before those the owner
    // connects afterwards to the same signal. By then the window has already been asked to close.
    connect(this, SIGNAL(triggered()), this, SLOT(closeWindow()));
}

ZrCloseWindowCancelAction::~ZrCloseWindowCancelAction() = default;

void ZrCloseWindowCancelAction::closeWindow()
{
    closeWindowOf(this);
}

// Closes in the same way as the Cancel variant and differs in icon and text. On a QDialog, close()
// ends in reject(), so the dialog result does not tell the two apart.
ZrCloseWindowOkAction::ZrCloseWindowOkAction(QObject *parent)
    : ZrAction(ZrStockIcon::action_ok(16), tr("Close"), parent)
{
    connect(this, SIGNAL(triggered()), this, SLOT(closeWindow()));
}

ZrCloseWindowOkAction::~ZrCloseWindowOkAction() = default;

void ZrCloseWindowOkAction::closeWindow()
{
    closeWindowOf(this);
}

ZrSeparatorAction::ZrSeparatorAction(QObject *parent)
    : ZrAction(parent)
{
    // Makes menus and tool bars draw a dividing line in place of a clickable entry, which is why
    // neither text nor icon is set.
    setSeparator(true);
}

ZrSeparatorAction::~ZrSeparatorAction() = default;

ZrShowFullscreenAction::ZrShowFullscreenAction(QObject *parent)
    : QAction(parent)
{
    setIcon(ZrStockIcon::direction_external(16));
    setCheckable(true);
    // The qualified call reaches the same function as a plain setText() would, as this class
    // declares none of its own.
    QAction::setText(tr("&Fullscreen"));
    setShortcut(ZrShowFullscreenShortcut());
}

ZrShowFullscreenAction::~ZrShowFullscreenAction() = default;

ZrMoveDockWindowsToContainerAction::ZrMoveDockWindowsToContainerAction(QObject *parent)
    : ZrAction(parent)
{
    setCheckable(true);
    // Sets the first text by the same route as later changes. A new action is unchecked, so it
    // starts with "Move all dock windows to child window".
    updateState(isChecked());
    // Connected in the constructor, so slots the owner adds later already find the new text. It
    // listens to triggered and not toggled, so a setChecked() call from code leaves the text as it
    // was.
    connect(this, &QAction::triggered, this, &ZrMoveDockWindowsToContainerAction::updateState);
}

ZrMoveDockWindowsToContainerAction::~ZrMoveDockWindowsToContainerAction() = default;

// The text names what the next click will do, not the present state. From the unchecked start, the
// first click passes true and offers the way back to the main window; the second passes false and
// offers the child window again.
void ZrMoveDockWindowsToContainerAction::updateState(bool checked)
{
    setText(checked ? tr("Move all dock windows back to main window") : tr("Move all dock windows to child window"));
}
