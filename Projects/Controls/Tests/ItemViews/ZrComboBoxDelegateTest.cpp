/*
 * Drives ZrComboBoxDelegate through a shown table view with mouse and key events, then checks what
 * the editor offers and what the cell holds afterwards. show() fills the single cell and exposes
 * the view, openEditor() double-clicks the cell, commit() closes the editor and stored() reads the
 * cell back. This order matters, because the double-click needs an exposed view and the cell is
 * compared after the commit. The last test goes without the view's editing and hands the delegate
 * an editor of another type.
 */
#include "ZrComboBox.h"
#include "ZrComboBoxDelegate.h"
#include "ZrControlsTestSupport.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

using Entry = ZrComboBoxDelegate::ZrComboBoxDelegateData;

// A shown table of one column edited by the delegate on double-click.
class ZrComboBoxDelegateTest : public ZrWidgetTest
{
protected:
    void show(const std::vector<Entry> &entries, const QVariant &value)
    {
        // The view is the parent because setItemDelegate() takes no ownership. Delegates of
        // earlier show() calls live on until the view is destroyed.
        m_delegate = new ZrComboBoxDelegate(entries, &m_view);
        // A new item replaces that of an earlier call, so no old value is left when a test loops
        // over cases.
        m_model.setItem(0, 0, new QStandardItem);
        m_model.setData(m_model.index(0, 0), value, Qt::EditRole);
        m_view.setModel(&m_model);
        m_view.setItemDelegate(m_delegate);
        m_view.setEditTriggers(QAbstractItemView::DoubleClicked);
        m_view.resize(400, 300);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view, 10000));
    }

    ZrComboBox *openEditor()
    {
        const QRect cell = m_view.visualRect(m_model.index(0, 0));
        QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(m_view.viewport(), Qt::LeftButton, {}, cell.center());
        ZrComboBox *box = nullptr;
        // The open editor is a descendant of the view, so findChild() reaches it. The lambda also
        // stores the pointer; after a timeout the result is null, which the tests check with
        // ASSERT_NE.
        const bool found = QTest::qWaitFor([&] { return (box = m_view.findChild<ZrComboBox *>()) != nullptr; }, 10000);
        return found ? box : nullptr;
    }

    // Return in the editor commits it (the item delegate's key handling).
    void commit(ZrComboBox *box)
    {
        box->hidePopup();
        QTest::keyClick(box, Qt::Key_Return);
        // The view deletes a closed editor later, from the event loop. Waiting until it is gone
        // also keeps the next openEditor() from finding the old one.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_view.findChild<ZrComboBox *>(); }, 10000));
    }

    QVariant stored() const { return m_model.data(m_model.index(0, 0), Qt::EditRole); }

    QStandardItemModel m_model;
    QTableView m_view;
    ZrComboBoxDelegate *m_delegate = nullptr;
};

// The third value is an int among strings, which lets the tests see that a value keeps its type on
// the way to the model.
const std::vector<Entry> kEntries {
    {QIcon(), QStringLiteral("Small"), QStringLiteral("S")},
    {QIcon(), QStringLiteral("Medium"), QStringLiteral("M")},
    {QIcon(), QStringLiteral("Large"), 42},
};

} // namespace

TEST_F(ZrComboBoxDelegateTest, MatchingValueOpensTheListOnItsEntryAndChoosingWritesTheValue)
{
    show(kEntries, QStringLiteral("M"));
    ZrComboBox *box = openEditor();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), QStringLiteral("Large"));
    EXPECT_EQ(box->itemData(2, Qt::UserRole), QVariant(42));
    EXPECT_EQ(box->currentText(), QStringLiteral("Medium"));
    // The test makes no call to open the list: a matching value alone has to do it.
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->view()->isVisible(); }, 10000));
    grab(m_view, "ItemViews/ComboBoxDelegateEditor");
    grab(*box->view()->window(), "ItemViews/ComboBoxDelegateEditorList");

    // Choosing the next entry in the open list, then committing.
    QTest::keyClick(box->view(), Qt::Key_Down);
    // Down has moved from Medium at index 1 to Large at index 2, whose value is 42. Return accepts
    // it and closes the list.
    QTest::keyClick(box->view(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([box] { return !box->view()->isVisible(); }, 10000));
    EXPECT_EQ(box->currentText(), QStringLiteral("Large"));
    commit(box);
    EXPECT_EQ(stored(), QVariant(42));
}

TEST_F(ZrComboBoxDelegateTest, ValuesWithoutEntryLeaveTheFirstEntryWithoutList)
{
    struct Case
    {
        const char *name;
        std::vector<Entry> entries;
        QVariant value;
        // The cell after the commit. Without a match the first entry is current, so its S replaces
        // XL; with no entries an invalid QVariant is written.
        QVariant written;
    } cases[] = {
        {"another value", kEntries, QStringLiteral("XL"), QStringLiteral("S")},
        {"case differs", kEntries, QStringLiteral("m"), QStringLiteral("S")},
        {"no value", kEntries, QVariant(), QStringLiteral("S")},
        {"no entries", {}, QStringLiteral("M"), QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_view.hide();
        show(c.entries, c.value);
        ZrComboBox *box = openEditor();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->count(), static_cast<int>(c.entries.size()));
        EXPECT_EQ(box->currentIndex(), c.entries.empty() ? -1 : 0);
        EXPECT_FALSE(box->view()->isVisible());
        commit(box);
        EXPECT_EQ(stored(), c.written);
        EXPECT_EQ(stored().isValid(), c.written.isValid());
    }
}

TEST_F(ZrComboBoxDelegateTest, OtherEditorsAreIgnored)
{
    ZrComboBoxDelegate delegate(kEntries, nullptr);
    m_model.setItem(0, 0, new QStandardItem(QStringLiteral("kept")));
    QLineEdit edit(QStringLiteral("typed"));
    delegate.setEditorData(&edit, m_model.index(0, 0));
    EXPECT_EQ(edit.text(), QStringLiteral("typed"));
    delegate.setModelData(&edit, &m_model, m_model.index(0, 0));
    EXPECT_EQ(stored(), QVariant(QStringLiteral("kept")));
}
