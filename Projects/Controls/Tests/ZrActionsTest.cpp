/*
 * Pins down the behaviour of the action classes: shortcut values, the tool tip that carries the
 * shortcut as a suffix, the builder, and the catalogue of ready-made actions. Most tests walk a
 * table of cases and compare the properties of an action after its setters ran. The tool tip ties
 * the parts together: text, tip and shortcut go in separately, and the shown tip is put together
 * from them, so the catalogue expectations depend on the suffix rules tested before. The last
 * tests trigger actions and watch what changes in the action itself or in the dialog around it.
 */
#include "ZrAction.h"
#include "ZrActionBuilder.h"
#include "ZrControlsTestSupport.h"
#include "ZrIcon.h"
#include "ZrStandardActions.h"
#include "ZrStandardShortcuts.h"

#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <functional>
#include <memory>

namespace {

using ZrActionsTest = ZrWidgetTest;

} // namespace

// Compares each shortcut function with the raw integer of its key combination, in which Qt keeps
// the modifiers in the high bits and the key in the low ones. Ctrl+S is 0x04000053, and adding
// Shift sets one more bit: 0x06000053 for Ctrl+Shift+S. Raw numbers are used so that a changed
// modifier or key shows up even if the displayed text looks alike.
TEST_F(ZrActionsTest, StandardShortcutsHaveTheirCombinedValues)
{
    struct Case
    {
        QKeySequence (*function)();
        int value;
    } cases[] = {
        {ZrAddAltShortcut, 0x0C00002B}, {ZrAddAltSubShortcut, 0x0C000055}, {ZrAddShortcut, 0x0400002B},
        {ZrAddSubShortcut, 0x04000055}, {ZrCloseWindowShortcut, 0x09000033}, {ZrCopyShortcut, 0x04000043},
        {ZrDeleteShortcut, 0x0400002D}, {ZrDuplicateShortcut, 0x04000044}, {ZrEditCtrlShortcut, 0x05000004},
        {ZrEditShortcut, 0x01000004}, {ZrMoveDownShortcut, 0x09000015}, {ZrMoveLeftShortcut, 0x09000012},
        {ZrMoveRightShortcut, 0x09000014}, {ZrMoveUpShortcut, 0x09000013}, {ZrNewShortcut, 0x0400004E},
        {ZrOpenShortcut, 0x0400004F}, {ZrPasteShortcut, 0x04000056}, {ZrPrintShortcut, 0x04000050},
        {ZrReloadShortcut, 0x01000034}, {ZrSaveAsShortcut, 0x06000053}, {ZrSaveShortcut, 0x04000053},
        {ZrShowFullscreenShortcut, 0x0100003A}, {ZrZoomInShortcut, 0x0400002B}, {ZrZoomOutShortcut, 0x0400002D},
        {ZrZoomResetShortcut, 0x04000030},
    };
    for (const Case &c : cases) {
        const QKeySequence sequence = c.function();
        EXPECT_EQ(sequence.count(), 1);
        EXPECT_EQ(sequence[0], c.value) << std::hex << c.value;
    }
    // These pairs share one combination on purpose of the test: changing one function without the
    // other fails here. Qt treats a combination as ambiguous when two enabled actions claim it in
    // the same context, so a window that offers both needs care.
    EXPECT_EQ(ZrAddShortcut(), ZrZoomInShortcut());
    EXPECT_EQ(ZrDeleteShortcut(), ZrZoomOutShortcut());
    // Qt has separate codes for the main Return key and the keypad's Enter key; the edit shortcut
    // is the former, so Enter alone does not match it.
    EXPECT_NE(ZrEditShortcut(), QKeySequence(Qt::Key_Enter));
}

// The shown tip is the plain tip plus the current shortcut in parentheses. A suffix naming a
// shortcut is replaced, not added to: "Filters the items (Ctrl++)" with F5 becomes "Filters the
// items (F5)", and without a shortcut the suffix vanishes. Other text in parentheses stays, so
// "(old)" is followed by "(F5)". With no tip set, the action's text takes its place, without the
// mnemonic ampersand.
TEST_F(ZrActionsTest, ToolTipNamesTheCurrentShortcutOnly)
{
    struct Case
    {
        const char *toolTip; // null: none set
        const char *text;
        QKeySequence shortcut;
        const char *expected;
    } cases[] = {
        {"Add a new item", "Add", QKeySequence(Qt::CTRL | Qt::Key_Plus), "Add a new item (Ctrl++)"},
        {"Add a new item", "Add", QKeySequence(), "Add a new item"},
        {"Filters the items (old)", "Filter", QKeySequence(Qt::Key_F5), "Filters the items (old) (F5)"},
        {"Filters the items (Ctrl++)", "Filter", QKeySequence(Qt::Key_F5), "Filters the items (F5)"},
        {"Filters the items (Ctrl++)", "Filter", QKeySequence(), "Filters the items"},
        {nullptr, "Save file(s)", QKeySequence(), "Save file(s)"},
        {nullptr, "Save file(s)", QKeySequence(Qt::CTRL | Qt::Key_S), "Save file(s) (Ctrl+S)"},
        {nullptr, "&Open", QKeySequence(Qt::CTRL | Qt::Key_O), "Open (Ctrl+O)"},
    };
    for (const Case &c : cases) {
        ZrAction action;
        action.setText(c.text);
        // Leaving the setter uncalled is the point of the null rows: they test the fallback to the
        // text, which an empty tip set explicitly might not reach.
        if (c.toolTip)
            action.setToolTip(c.toolTip);
        action.setShortcut(c.shortcut);
        EXPECT_EQ(action.toolTip(), QString(c.expected)) << c.text;
        // A plain QAction would derive "Open" from "&Open" here. The expected value is the text
        // unchanged, so the ampersand has to survive in the icon text even though the tool tip
        // drops it.
        EXPECT_EQ(action.iconText(), QString(c.text));
    }
    // Follows one action through several changes: F6 must take the place of F5 instead of piling
    // up as "Reloads (F5) (F6)", and clearing the shortcut must bring back the bare tip.
    ZrAction action("Reload", nullptr);
    action.setToolTip("Reloads");
    action.setShortcut(QKeySequence(Qt::Key_F5));
    action.setShortcut(QKeySequence(Qt::Key_F6));
    EXPECT_EQ(action.toolTip(), "Reloads (F6)");
    action.setShortcut(QKeySequence());
    EXPECT_EQ(action.toolTip(), "Reloads");
}

// Covers the two static parsers. GetShortcut only reads the suffix, whereas ExtractShortcut also
// cuts it from the text passed in, along with the blanks before it: "Open  (Ctrl+O)" leaves "Open"
// despite the two spaces. Empty parentheses do not count as a suffix. Any other word does, even
// "old", so these functions accept more than the tool tip logic replaces; the expected sequence in
// that row is parsed from the same word.
TEST_F(ZrActionsTest, ShortcutSuffixParsing)
{
    struct Case
    {
        const char *text;
        QKeySequence shortcut;
        bool extracted;
        const char *rest;
    } cases[] = {
        {"Save (Ctrl+S)", QKeySequence(Qt::CTRL | Qt::Key_S), true, "Save"},
        {"Open  (Ctrl+O)", QKeySequence(Qt::CTRL | Qt::Key_O), true, "Open"},
        {"Save", QKeySequence(), false, "Save"},
        {"", QKeySequence(), false, ""},
        {"Save ()", QKeySequence(), false, "Save ()"},
        {"Filters (old)", QKeySequence("old", QKeySequence::NativeText), true, "Filters"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZrAction::GetShortcut(c.text), c.shortcut) << c.text;
        QString text = c.text;
        // Starts with a real key so that a failed extraction has to clear the output; an empty
        // start value would hide a function that leaves it untouched.
        QKeySequence found(Qt::Key_A);
        EXPECT_EQ(ZrAction::ExtractShortcut(text, &found), c.extracted) << c.text;
        EXPECT_EQ(found, c.shortcut) << c.text;
        EXPECT_EQ(text, QString(c.rest));
        // The first extraction shortened the text, so it is restored before the call with a null
        // output pointer, which must still report the same result.
        text = c.text;
        EXPECT_EQ(ZrAction::ExtractShortcut(text, nullptr), c.extracted);
    }
}

TEST_F(ZrActionsTest, TriggerIfEnabled)
{
    ZrAction action;
    QSignalSpy triggered(&action, &QAction::triggered);
    action.setEnabled(false);
    action.triggerIfEnabled();
    EXPECT_EQ(triggered.count(), 0);
    action.setEnabled(true);
    action.triggerIfEnabled();
    // The spy adds up over the whole test, so exactly one signal also proves that the call on the
    // disabled action was dropped and not delivered later.
    EXPECT_EQ(triggered.count(), 1);
}

// Covers both ways out of the builder: applyTo() overwrites an action that exists already, and
// buildAndAddTo() creates a new one.
TEST_F(ZrActionsTest, BuilderAppliesEveryFieldAndConnectsTheReceiver)
{
    QObject parent;
    // Serves as the receiver because QAction has a ready trigger() slot, and its triggered signal
    // lets the spy count the calls.
    QAction receiverTarget;
    QSignalSpy received(&receiverTarget, &QAction::triggered);
    QAction existing("Old text");
    existing.setToolTip("Old tip");
    existing.setStatusTip("Old status");
    existing.setData(42);
    existing.setShortcut(QKeySequence(Qt::Key_F1));
    existing.setCheckable(true);
    // Only the text is given, yet every property checked below must fall back to its default:
    // applying replaces the old state and does not merge with it. The builder's parent is not
    // handed on either, so the action on the stack keeps no parent and is not deleted by one.
    ZrActionBuilder::anAction(&parent).withText("New").applyTo(&existing);
    EXPECT_EQ(existing.text(), "New");
    EXPECT_EQ(existing.statusTip(), "");
    EXPECT_EQ(existing.shortcut(), QKeySequence());
    EXPECT_FALSE(existing.data().isValid());
    EXPECT_FALSE(existing.isCheckable());
    EXPECT_EQ(existing.parent(), nullptr);

    const QVector<QIcon> icons {ZrIcon::FromStock("bin"), ZrIcon::FromStock("find")};
    // The vector holds two icons, so index 2 is one past the end and -1 lies before the start.
    // Both calls must be harmless, and the action must still end up with an icon. The cast of the
    // null pointer at the end picks the menu overload; with no menu, the action is still created
    // and owned by the builder's parent.
    ZrAction *built = ZrActionBuilder::anAction(&parent)
                          .withText("Do")
                          .withStockIcon("action_save")
                          .withBitmapIcon(2, icons)
                          .withBitmapIcon(-1, icons)
                          .withToolTip("Does it")
                          .withStatusTip("Status")
                          .withShortCut("Ctrl+Shift+A")
                          .withData("payload")
                          .withCheckable()
                          .withReceiver(&receiverTarget, SLOT(trigger()))
                          .buildAndAddTo(static_cast<QMenu *>(nullptr));
    EXPECT_EQ(built->parent(), &parent);
    EXPECT_FALSE(built->icon().isNull());
    // The builder sets tip and shortcut separately, and the suffix rule of ZrAction joins them.
    EXPECT_EQ(built->toolTip(), "Does it (Ctrl+Shift+A)");
    EXPECT_EQ(built->data().toString(), "payload");
    EXPECT_TRUE(built->isCheckable());
    EXPECT_TRUE(built->associatedWidgets().isEmpty());
    // One trigger travels through the SLOT connection to the receiver, whose own signal the spy
    // counts; a connection made twice would give 2.
    built->trigger();
    EXPECT_EQ(received.count(), 1);
}

// Holds the expected appearance of the ready-made actions, one row per class. A new action class
// belongs in this table, and a changed text, tip or shortcut has to be changed here too.
TEST_F(ZrActionsTest, CatalogueTextsTipsShortcutsIconsAndChecks)
{
    struct Case
    {
        // A factory instead of an object, so that each action is created only when its row is
        // checked and is gone before the next one.
        std::function<QAction *()> make;
        const char *text;
        const char *toolTip;
        // Empty braces mean that no shortcut is expected. That is also the case for the new, print
        // and reload actions, although shortcut functions for them exist. Where a shortcut is
        // expected the tip normally ends with it, but the close-window and fullscreen rows have a
        // shortcut and a tip without the suffix.
        QKeySequence shortcut;
        bool checkable;
        bool icon;
    } cases[] = {
        {[] { return new ZrAboutAction; }, "About", "Shows information about the program", {}, false, true},
        {[] { return new ZrAddAction; }, "Add", "Add a new item (Ctrl++)", ZrAddShortcut(), false, true},
        {[] { return new ZrAddSubAction; }, "Add sub", "Add a new sub item (Ctrl+U)", ZrAddSubShortcut(), false, true},
        {[] { return new ZrCheckAllAction; }, "Mark all", "Mark all items", {}, false, true},
        {[] { return new ZrCheckInvertAction; }, "Invert checks", "Invert all checks", {}, false, true},
        {[] { return new ZrCheckNoneAction; }, "Unmark all", "Unmark all items", {}, false, true},
        {[] { return new ZrCheckOccupiedOnlyAction; }, "Mark occupied only", "Mark occupied only", {}, false, true},
        {[] { return new ZrClearSearchAction; }, "Remove filter", "Clear the filter and display all items", {}, false, true},
        {[] { return new ZrCloseWindowAction; }, "&Close", "Close", ZrCloseWindowShortcut(), false, true},
        {[] { return new ZrCloseWindowCancelAction; }, "Cancel", "Cancel", {}, false, true},
        {[] { return new ZrCloseWindowOkAction; }, "Close", "Close", {}, false, true},
        {[] { return new ZrCollapseAllAction; }, "Collapse all branches", "Collapse all branches", {}, false, false},
        {[] { return new ZrColorAction; }, "Set color", "Sets the choosen color to the selected items", {}, false, true},
        {[] { return new ZrCopyAction; }, "Copy", "Copies the selected item (Ctrl+C)", ZrCopyShortcut(), false, true},
        {[] { return new ZrDeleteAction; }, "Remove", "Remove the selected item (Ctrl+-)", ZrDeleteShortcut(), false, true},
        {[] { return new ZrDuplicateAction; }, "Duplicate", "Duplicates the selected item (Ctrl+D)", ZrDuplicateShortcut(), false, true},
        {[] { return new ZrEditAction; }, "Edit", "Edit the selected item (Return)", ZrEditShortcut(), false, true},
        {[] { return new ZrExpandAllAction; }, "Expand all branches", "Expand all branches", {}, false, false},
        {[] { return new ZrExportAction; }, "Export...", "Export", {}, false, true},
        {[] { return new ZrExportAsCSVAction; }, "CSV export", "Exports the current symbol list to a CSV file", {}, false, true},
        {[] { return new ZrExportAsPdfAction; }, "PDF export...", "Export the current document to pdf.", {}, false, true},
        {[] { return new ZrFactoryResetAction; }, "Factory settings", "Restores the factory settings", {}, false, true},
        {[] { return new ZrFilterAction; }, "Filter", "Filters the items", {}, true, true},
        {[] { return new ZrHtmlAction; }, "Send as &Html", "Send as Html", {}, true, true},
        {[] { return new ZrImportAction; }, "Import...", "Import", {}, false, true},
        {[] { return new ZrMarkAllOfSameLevelAction; }, "Mark all branches of the same level", "Mark all branches of the same level", {}, false, false},
        {[] { return new ZrMarkCurrentAndChildsAction; }, "Mark current branch and childs", "Mark current branch and childs", {}, false, false},
        {[] { return new ZrMoveDownAction; }, "Move Down", "Move the selected item down (Alt+Down)", ZrMoveDownShortcut(), false, true},
        {[] { return new ZrMoveLeftAction; }, "Move Left", "Move the selected item left (Alt+Left)", ZrMoveLeftShortcut(), false, true},
        {[] { return new ZrMoveRightAction; }, "Move Right", "Move the selected item right (Alt+Right)", ZrMoveRightShortcut(), false, true},
        {[] { return new ZrMoveUpAction; }, "Move up", "Move the selected item up (Alt+Up)", ZrMoveUpShortcut(), false, true},
        {[] { return new ZrNewAction; }, "&New", "New", {}, false, true},
        {[] { return new ZrOpenAction; }, "&Open", "Open (Ctrl+O)", ZrOpenShortcut(), false, true},
        {[] { return new ZrOpenFileAction; }, "Open file", "Opens a file with the standard application", {}, false, true},
        {[] { return new ZrPasteAction; }, "Paste", "Pastes the contents of the clipboard (Ctrl+V)", ZrPasteShortcut(), false, true},
        {[] { return new ZrPrintAction; }, "&Print", "Open the printer dialog for printng the current document.", {}, false, true},
        {[] { return new ZrReloadAction; }, "Reload", "Reloads the items", {}, false, true},
        {[] { return new ZrResetFilterAction; }, "Reset filter", "Resets all filters.", {}, false, true},
        {[] { return new ZrSaveAction; }, "&Save", "Save (Ctrl+S)", ZrSaveShortcut(), false, true},
        {[] { return new ZrSaveAsAction; }, "&Save as", "Save as (Ctrl+Shift+S)", ZrSaveAsShortcut(), false, true},
        {[] { return new ZrSaveFileAction; }, "Save file(s)", "Save one or many files to filesystem", {}, false, true},
        {[] { return new ZrSearchAction; }, "Search", "Search", {}, false, true},
        {[] { return new ZrSelectDirAction; }, "Select directory", "Select directory", {}, false, true},
        {[] { return new ZrSelectFileAction; }, "Select file", "Select file", {}, false, true},
        {[] { return new ZrSettingsAction; }, "Settings", "Opens the Settings window", {}, false, true},
        {[] { return new ZrShowAllDockkWindowsOfGroupAction; }, "Show all dock windows", "Show all dock windows of this group", {}, false, false},
        {[] { return new ZrShowFullscreenAction; }, "&Fullscreen", "Fullscreen", ZrShowFullscreenShortcut(), true, true},
        {[] { return new ZrSortAction; }, "Sort", "Sorts the items", {}, false, true},
        {[] { return new ZrUnmarkAllOfTheSameLevelAction; }, "Unmark all branches of the same level", "Unmark all branches of the same level", {}, false, false},
        {[] { return new ZrUnmarkCurrentAndChildsAction; }, "Unmark current branch and childs", "Unmark current branch and childs", {}, false, false},
        {[] { return new ZrWebBowserAction; }, "Send as &Html", "Send as Html", {}, true, true},
        {[] { return new ZrZoomFitPageAction; }, "Fit whole page", "Zooms so one complete page is visible", {}, true, true},
        {[] { return new ZrZoomFitWidthAction; }, "Fit page width", "Zooms so one page spans the window width", {}, true, true},
        {[] { return new ZrZoomInAction; }, "Zoom in", "Enlarges the document (Ctrl++)", ZrZoomInShortcut(), false, true},
        {[] { return new ZrZoomOutAction; }, "Zoom out", "Reduces the size of the document (Ctrl+-)", ZrZoomOutShortcut(), false, true},
        {[] { return new ZrZoomResetAction; }, "Reset zoom", "Resets the document size to the default (Ctrl+0)", ZrZoomResetShortcut(), false, true},
    };
    for (const Case &c : cases) {
        // The actions are made without a parent, so the test owns them and has to delete them.
        std::unique_ptr<QAction> action(c.make());
        EXPECT_EQ(action->text(), QString(c.text));
        EXPECT_EQ(action->toolTip(), QString(c.toolTip)) << c.text;
        EXPECT_EQ(action->shortcut(), c.shortcut) << c.text;
        EXPECT_EQ(action->isCheckable(), c.checkable) << c.text;
        // Compares in both directions: a missing icon fails, and so does an icon on an action that
        // should have none.
        EXPECT_EQ(!action->icon().isNull(), c.icon) << c.text;
    }
    ZrSeparatorAction separator;
    EXPECT_TRUE(separator.isSeparator());
    ZrAddAction add;
    // Removing the shortcut of a ready-made action must also take "(Ctrl++)" out of its tip, as
    // for an action set up by hand.
    add.setShortcut(QKeySequence());
    EXPECT_EQ(add.toolTip(), "Add a new item");
}

// The text is bound to triggering and not to the checked state as such, so changing the state from
// code leaves the text alone.
TEST_F(ZrActionsTest, MoveDockWindowsTextFollowsTriggers)
{
    ZrMoveDockWindowsToContainerAction action;
    EXPECT_FALSE(action.isChecked());
    EXPECT_EQ(action.text(), "Move all dock windows to child window");
    action.trigger();
    EXPECT_TRUE(action.isChecked());
    EXPECT_EQ(action.text(), "Move all dock windows back to main window");
    action.setChecked(false);
    EXPECT_EQ(action.text(), "Move all dock windows back to main window");
    // Sets up the last step: trigger() flips the state, so from checked it goes to unchecked and
    // the first text returns. Starting from unchecked, it would end up checked, and the text would
    // stay as it is.
    action.setChecked(true);
    action.trigger();
    EXPECT_EQ(action.text(), "Move all dock windows to child window");
}

// The action gets only the button as its parent; from there it has to find the enclosing dialog,
// past the panel in between.
TEST_F(ZrActionsTest, CloseActionClosesTheDialogOfItsButton)
{
    QDialog dialog;
    auto *panel = new QWidget(&dialog);
    auto *button = new QPushButton(panel);
    auto *ok = new ZrCloseWindowOkAction(button);
    dialog.show();
    ok->trigger();
    EXPECT_FALSE(dialog.isVisible());
    // With the dialog closed, isVisible() would be false for the panel in any case. isVisibleTo()
    // ignores the hidden dialog and shows that the panel itself was not closed in its place.
    EXPECT_TRUE(panel->isVisibleTo(&dialog));

    // Without a parent there is no window to close, and triggering must simply do nothing.
    auto *orphan = new ZrCloseWindowAction;
    orphan->trigger();
    delete orphan;
    ZrCloseWindowCancelAction cancel;
    cancel.trigger();
}
