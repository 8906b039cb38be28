/*
 * Tests the path edits for folders, files to open and files to save through their shared
 * interface. The inner line edit is looked up as a child, both to read its error mark and to type
 * into it. Paths are set by code, by typing or through a dialog, and a signal spy tells which of
 * these are announced. The validation test uses real files in a temporary folder.
 */
#include "ZrControlsTestSupport.h"
#include "ZrDirectoryEdit.h"
#include "ZrFileOpenEdit.h"
#include "ZrFileSaveEdit.h"
#include "ZrLineEdit.h"
#include "ZrLineEditFrame.h"
#include "ZrModalDriver.h"
#include "ZrStandardActions.h"
#include "ZrToolButton.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using ZrFileOrDirectoryEditTest = ZrWidgetTest;

// Searches the whole child tree and returns null if there is no line edit.
ZrLineEdit *lineEdit(const ZrFileOrDirectoryEdit &edit)
{
    return edit.findChild<ZrLineEdit *>();
}

} // namespace

TEST_F(ZrFileOrDirectoryEditTest, CaptionsAndModes)
{
    ZrDirectoryEdit folders;
    ZrFileOpenEdit open;
    ZrFileSaveEdit save;
    EXPECT_EQ(folders.mode(), ZrFileOrDirectoryEdit::Directory);
    EXPECT_EQ(folders.caption(), "Choose directory path");
    EXPECT_EQ(open.caption(), "Choose file path");
    EXPECT_EQ(save.mode(), ZrFileOrDirectoryEdit::SaveFile);
    // The setters return whether something changed, so the same value a second time gives false.
    EXPECT_TRUE(folders.setCaption("Export folder"));
    EXPECT_FALSE(folders.setCaption("Export folder"));
    EXPECT_EQ(folders.caption(), "Export folder");
    EXPECT_TRUE(open.setFilter("*.txt"));
    EXPECT_FALSE(open.setFilter("*.txt"));
    EXPECT_NE(folders.findChild<ZrSelectDirAction *>(), nullptr);
    EXPECT_NE(open.findChild<ZrSelectFileAction *>(), nullptr);
    EXPECT_FALSE(open.findChild<ZrLineEditFrame *>()->getFatStyle());
    EXPECT_EQ(open.findChildren<ZrToolButton *>().size(), 1);

    // A save edit refuses validation: the call reports no change and the flag stays off.
    EXPECT_FALSE(save.setValidating(true));
    EXPECT_FALSE(save.validating());
}

TEST_F(ZrFileOrDirectoryEditTest, ValidatingMarksAMissingFileAtOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ZrFileOpenEdit edit;
    edit.setPath(folder.filePath("missing.txt"));
    // A missing file is not marked while validation is off. Switching it on checks the path
    // already set, without waiting for the next change.
    EXPECT_FALSE(lineEdit(edit)->contentError());
    EXPECT_TRUE(edit.setValidating(true));
    EXPECT_FALSE(edit.setValidating(true));
    EXPECT_TRUE(edit.validating());
    EXPECT_TRUE(lineEdit(edit)->contentError());
    QFile file(folder.filePath("present.txt"));
    // Opening for writing creates the empty file, which is enough for the path to count as
    // present.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    edit.setPath(file.fileName());
    EXPECT_FALSE(lineEdit(edit)->contentError());
    edit.setPath(folder.filePath("gone.txt"));
    EXPECT_TRUE(lineEdit(edit)->contentError());
    // Switching validation off also removes the mark, although gone.txt is still missing.
    EXPECT_TRUE(edit.setValidating(false));
    EXPECT_FALSE(edit.validating());
    EXPECT_FALSE(lineEdit(edit)->contentError());

    ZrDirectoryEdit folders;
    // The path exists but is a file, which a directory edit must still mark as an error.
    folders.setPath(file.fileName());
    folders.setValidating(true);
    EXPECT_TRUE(lineEdit(folders)->contentError());
    folders.setPath(folder.path());
    EXPECT_FALSE(lineEdit(folders)->contentError());
}

TEST_F(ZrFileOrDirectoryEditTest, PathAnnouncementsAreNeverRepeated)
{
    ZrFileSaveEdit edit;
    QSignalSpy changed(&edit, &ZrFileOrDirectoryEdit::pathChanged);
    EXPECT_TRUE(edit.setPath("/tmp/a.txt"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(edit.setPath("/tmp/a.txt"));
    // With false as second argument the path changes, and the call returns true, but no signal
    // follows, neither now nor after the wait below.
    EXPECT_TRUE(edit.setPathC("/tmp/b.txt", false));
    EXPECT_EQ(edit.path(), "/tmp/b.txt");
    QTest::qWait(800);
    EXPECT_EQ(changed.count(), 1) << "no delayed announcement after a path set by code";

    // Typing still announces once after the pause.
    QTest::keyClicks(lineEdit(edit), "x");
    // Typing is announced with a delay, so the count is unchanged right after the key.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.wait(10000)) << "no announcement after typing";
    // Leaves time for a second announcement, which would raise the count to 3.
    QTest::qWait(100);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(edit.path(), "/tmp/b.txtx");
}

TEST_F(ZrFileOrDirectoryEditTest, CancelledDialogChangesNothing)
{
    ZrFileOpenEdit edit;
    edit.setPath("/tmp");
    QSignalSpy changed(&edit, &ZrFileOrDirectoryEdit::pathChanged);
    bool sawDialog = false;
    // The driver must be set up before trigger(), which does not return until the modal dialog is
    // closed; the step closes it from inside that call.
    ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
        [&sawDialog](QWidget *modal) {
            auto *dialog = qobject_cast<QDialog *>(modal);
            if (!dialog)
                return false;
            // Set by the title and not just by the dialog appearing, so the later check also
            // proves that the caption is used as the window title.
            sawDialog = dialog->windowTitle() == "Pick it";
            dialog->reject();
            return true;
        },
        QStringLiteral("the file dialog"))});
    edit.setCaption("Pick it");
    edit.findChild<ZrSelectFileAction *>()->trigger();
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(edit.path(), "/tmp");
    QTest::qWait(50);
    EXPECT_EQ(changed.count(), 0);
}
