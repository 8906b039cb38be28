/*
 * Tests the combo box family and a check box by driving them with calls and simulated keys or
 * clicks, then reading back index, text, signals and, for the error border, rendered pixels. The
 * property extensions are tested in pairs on one box, so a change made through one has to show in
 * the other. Tests that depend on key focus or popups first show and activate a window and wait
 * for it.
 */
#include "ZrCheckBox.h"
#include "ZrCheckableComboBox.h"
#include "ZrComboBox.h"
#include "ZrComboBoxCurrentItemPropertyExtension.h"
#include "ZrComboBoxCurrentTextPropertyExtension.h"
#include "ZrComboBoxFrame.h"
#include "ZrControlsTestSupport.h"
#include "ZrEditableComboBox.h"
#include "ZrLineEdit.h"
#include "ZrQtTestWaits.h"

#include <QAbstractItemView>
#include <QFile>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace {

using ZrComboBoxTest = ZrWidgetTest;

QStringList texts(const QComboBox &box)
{
    QStringList result;
    for (int i = 0; i < box.count(); ++i)
        result << box.itemText(i);
    return result;
}

} // namespace

TEST_F(ZrComboBoxTest, CurrentIndexDefaultAndSorting)
{
    ZrComboBox box;
    // With no items even a default of 1 cannot be selected: the index stays -1 and the current
    // data is invalid.
    box.setCurrentIndexDefault(1, 1);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_FALSE(box.currentItemData(Qt::UserRole).isValid());
    box.addItems({"a", "b", "c"});
    // A valid index wins, otherwise a valid default, otherwise row 0. With three items, {5, 1}
    // gives 1, {5, 7} gives 0 and {-1, 2} gives 2.
    struct Case {
        int index, defaultIndex, expected;
    } cases[] = {{2, 0, 2}, {5, 1, 1}, {5, 7, 0}, {-1, 2, 2}, {-1, -1, 0}};
    for (const Case &c : cases) {
        // Resets the selection so that the result of the previous row cannot carry over.
        box.setCurrentIndex(1);
        box.setCurrentIndexDefault(c.index, c.defaultIndex);
        EXPECT_EQ(box.currentIndex(), c.expected) << c.index << " " << c.defaultIndex;
    }

    box.clear();
    box.addItems({"10", "9", "x"});
    // Sorts by number, so 9 comes before 10, which a text sort would reverse. The item texts are
    // rewritten too: "x" is not a number and ends up as "0".
    box.sortItemByIntText();
    EXPECT_EQ(texts(box), QStringList({"0", "9", "10"}));
    box.clear();
    box.addItems({"b", "B", "a"});
    // The order is case-sensitive, with capitals first: B, a, b.
    box.sortItemByText();
    EXPECT_EQ(texts(box), QStringList({"B", "a", "b"}));
}

TEST_F(ZrComboBoxTest, ErrorBorderReturnAndValidity)
{
    ZrComboBox box;
    box.addItem("item");
    box.resize(150, 26);
    EXPECT_TRUE(box.isContentValid());
    box.setContentHasError();
    EXPECT_TRUE(box.contentError());
    EXPECT_FALSE(box.isContentValid());
    const QImage image = grab(box, "ZrComboBox-error");
    // Samples the outermost left and right columns of the 150 pixel wide box at half its height of
    // 26, where only the border is expected.
    EXPECT_EQ(image.pixelColor(0, 13), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(149, 13), QColor(Qt::red));
    box.setContentHasNoError();
    EXPECT_TRUE(box.isContentValid());

    QSignalSpy returns(&box, &ZrComboBox::returnPressed);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&box, Qt::Key_A);
    // Return and the keypad's Enter count; the letter does not.
    EXPECT_EQ(returns.count(), 2);
}

TEST_F(ZrComboBoxTest, PropertyExtensions)
{
    ZrEditableComboBox box;
    EXPECT_TRUE(box.isEditable());
    box.addItem("one", 1);
    box.addItem("two", 2);
    box.setItemData(0, "first", Qt::ToolTipRole);
    box.setItemData(1, "second", Qt::ToolTipRole);
    // Two views of the same current item: byData finds it by the user data given to addItem, byTip
    // by its tooltip.
    ZrComboBoxCurrentItemPropertyExtension byData(&box, nullptr);
    ZrComboBoxCurrentItemPropertyExtension byTip(&box, Qt::ToolTipRole, nullptr);
    QSignalSpy changed(&byTip, &ZrComboBoxCurrentItemPropertyExtension::itemChanged);
    // Goes through the meta-object, so "item" has to remain a declared property. With an
    // undeclared name Qt would just store a dynamic property and the index would not move.
    byData.setProperty("item", 2);
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(byTip.item().toString(), "second");
    EXPECT_EQ(changed.count(), 1);
    // No item carries 7, so the selection is cleared instead of kept.
    byData.setItem(7);
    EXPECT_EQ(box.currentIndex(), -1);

    ZrComboBoxCurrentTextPropertyExtension text(&box, nullptr);
    // Within this test the spy hides the helper function of the same name.
    QSignalSpy texts(&text, &ZrComboBoxCurrentTextPropertyExtension::currentTextChanged);
    text.setCurrentText("one");
    EXPECT_EQ(box.currentIndex(), 0);
    text.setCurrentText("ONE");
    EXPECT_EQ(box.currentIndex(), 0);
    // Text and index may differ in an editable box: "ONE" is kept as entered while row 0, "one",
    // stays selected.
    EXPECT_EQ(text.currentText(), "ONE");
    // A lower bound, because one text change may be announced more than once.
    EXPECT_GE(texts.count(), 2);
}

TEST_F(ZrComboBoxTest, CheckableComboBoxJoinsTickedItemsAndStaysOpen)
{
    QWidget window;
    auto *box = new ZrCheckableComboBox(&window);
    box->resize(200, 26);
    auto *model = new QStandardItemModel(box);
    for (const char *name : {"A", "B", "C"}) {
        auto *item = new QStandardItem(name);
        item->setData(Qt::Unchecked, Qt::CheckStateRole);
        model->appendRow(item);
    }
    box->setModel(model);
    box->setDefaultText("None");
    EXPECT_EQ(box->lineEdit()->text(), "None");
    EXPECT_EQ(box->toolTip(), "None");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    box->showPopup();
    QAbstractItemView *view = box->view();
    ASSERT_TRUE(view->isVisible());
    QTest::qWait(QApplication::doubleClickInterval() + 100); // the popup ignores an early release
    // A click ticks the row and must leave the popup open, so that several rows can be ticked in
    // one go.
    for (int row : {0, 2}) {
        const QRect rect = view->visualRect(model->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_TRUE(view->isVisible()) << "row " << row;
    }
    // Ticked rows are joined with a comma and a space; the unticked B is left out.
    EXPECT_EQ(box->lineEdit()->text(), "A, C");
    EXPECT_EQ(box->toolTip(), "A, C");
    EXPECT_EQ(model->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(model->item(1)->checkState(), Qt::Unchecked);
    grab(*view->window(), "ZrCheckableComboBox-popup");
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());

    // Untick both through the activation path: the default text comes back.
    emit box->activated(0);
    emit box->activated(2);
    EXPECT_EQ(box->lineEdit()->text(), "None");
}

TEST_F(ZrComboBoxTest, FrameIsFlatWithOurArrowAndCanBecomeEditable)
{
    EXPECT_TRUE(QFile::exists(":/Icons/combobox-arrow-down.svg"));
    ZrComboBoxFrame frame;
    frame.addItem("first", 1);
    frame.addItems({"second", "third"});
    frame.resize(250, 30);
    // Attached after the items are added, so a selection made while filling is not counted.
    QSignalSpy indexes(&frame, &ZrComboBoxFrame::currentIndexChanged);
    frame.setCurrentIndex(2);
    EXPECT_EQ(indexes.count(), 1);
    EXPECT_EQ(frame.currentText(), "third");
    EXPECT_EQ(frame.findData(1), 0);
    EXPECT_FALSE(frame.isEditable());
    frame.setEditable(true);
    EXPECT_TRUE(frame.isEditable());
    // Looked up after setEditable(true), which has to provide a ZrLineEdit as the editor.
    auto *edit = frame.findChild<ZrLineEdit *>();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    frame.setContentError(true);
    EXPECT_FALSE(frame.isContentValid());
    grab(frame, "ZrComboBoxFrame");
}

TEST_F(ZrComboBoxTest, CheckBoxMnemonicWithoutAlt)
{
    QWidget window;
    auto *box = new ZrCheckBox("&Print", &window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_P);
    // There is no event to wait for when nothing should happen, so a short fixed wait gives a
    // wrong reaction time to show.
    QTest::qWait(50);
    EXPECT_FALSE(box->isChecked()) << "P alone does nothing before enabling";
    box->enableSecondaryShortcutHandlingWithoutAlt();
    QTest::keyClick(&window, Qt::Key_P);
    QTRY_VERIFY(box->isChecked());
    // The normal Alt mnemonic keeps working next to the plain key, and this press unticks the box
    // again.
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(!box->isChecked());
    box->disableSecondaryShortcutHandlingWithoutAlt();
    // Disabling twice must be harmless.
    box->disableSecondaryShortcutHandlingWithoutAlt();
    QTest::keyClick(&window, Qt::Key_P);
    QTest::qWait(200);
    EXPECT_FALSE(box->isChecked());

    ZrCheckBox plain("No mnemonic", nullptr);
    plain.enableSecondaryShortcutHandlingWithoutAlt();
    // Without an ampersand in the text there is no key to react to, so enabling adds no action.
    EXPECT_TRUE(plain.actions().isEmpty());
    plain.check();
    EXPECT_TRUE(plain.isChecked());
    plain.uncheck();
    EXPECT_FALSE(plain.isChecked());
}
