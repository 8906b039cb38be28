/*
 * Tests the window that lists the contacts of one main record and returns the ids of the selected
 * ones. The fixture fills add_contact, opens the data connection and declares the layout setting,
 * in that order. The rows need not be there when the window appears, so every test waits for three
 * of them before it touches selection or header. One test drives the modal getContacts(), while
 * the others create the window directly to check columns and the stored layout.
 */
#include "ZrBaseTestSupport.h"

#include "ZrComboBox.h"
#include "ZrContactListWin.h"
#include "ZrDataListModel.h"
#include "ZrHeaderView.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrTreeView.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

int rows(ZrContactDataList &list)
{
    // Gives -1 while there is no model, so a wait for three rows goes on instead of dereferencing
    // null, and a missing model differs from an empty list.
    return list.view().model() ? list.view().model()->rowCount() : -1;
}

class ZrContactListTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        ZrBaseTest::application();
        DatabaseTest::SetUp();
        // A failed assertion inside a called function leaves only that function, so SetUp has to
        // ask for it after each step.
        if (HasFatalFailure())
            return;
        // Contacts 1 to 3 belong to main record 7; contact 4 belongs to 8 and must not be listed.
        // Names and ids sort alike, so row 0 is id 1, row 1 is id 2 and row 2 is id 3.
        other(QStringLiteral(
            "insert into add_contact (id, id_main, maincontact, name, sign, pos, branch, infos, creationdate, lastchangedate) "
            "values (1, 7, 'T', 'Anna Alt', 'AA', 'Chef', 'Nord', 'first', '2024-01-02 03:04:05', '2024-02-03 04:05:06');\n"
            "insert into add_contact (id, id_main, name, sign, pos) values (2, 7, 'Bert Berg', 'BB', 'Bote');\n"
            "insert into add_contact (id, id_main, name, sign, pos) values (3, 7, 'Carl Chef', 'CC', 'Lager');\n"
            "insert into add_contact (id, id_main, name, sign, pos) values (4, 8, 'Dora Dorn', 'DD', 'Lager');\n"));
        if (HasFatalFailure())
            return;
        connectData();
        // Declares the layout as a setting of the user with an empty value, so a non-empty one
        // later means that a window has saved its columns.
        ZrSettings::instance()->useSetting(QStringLiteral("base.contactList.columnSettings"), ZrSettings::User,
                                           QByteArray(), QString());
    }

    // Runs getContacts while the action drives the shown window.
    QList<int> contacts(const std::function<void(ZrContactListWin &)> &action)
    {
        bool ran = false;
        // getContacts() blocks until the window closes, so the driver has to be set up before the
        // call. Its step returns false as long as the modal widget is another one or the rows are
        // not loaded.
        ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
            [&](QWidget *modal) {
                auto *window = qobject_cast<ZrContactListWin *>(modal);
                if (!window || rows(window->list()) != 3)
                    return false;
                ran = true;
                action(*window);
                return true;
            },
            QStringLiteral("the contact list with its three rows"))});
        const QList<int> ids = ZrContactListWin::getContacts(7, *GetDatabaseData(), nullptr);
        // Without this check a window that never came up could pass for a cancelled one, since
        // both give an empty list.
        EXPECT_TRUE(ran);
        return ids;
    }

    // Takes row positions, not contact ids. The old selection is cleared first, so that only the
    // given rows count.
    static void selectRows(ZrContactListWin &window, std::initializer_list<int> rows)
    {
        ZrTreeView &view = window.list().view();
        view.selectionModel()->clearSelection();
        for (int row : rows)
            view.selectionModel()->select(view.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

} // namespace

TEST_F(ZrContactListTest, GetContactsGivesTheChosenIdsOnlyWhenAccepted)
{
    struct Case
    {
        const char *what;
        std::function<void(ZrContactListWin &)> action;
        QList<int> ids;
    };
    // The first three cases accept and the last three reject. The rejecting ones select a row too,
    // so their empty result comes from the way of closing and not from an empty selection.
    const Case cases[] = {
        {"OK",
         [](ZrContactListWin &w) {
             selectRows(w, {0, 2});
             w.stockToolButton(ZrBaseWindow::sbOk)->click();
         },
         {1, 3}},
        {"Return",
         [](ZrContactListWin &w) {
             selectRows(w, {1});
             QTest::keyClick(&w.list().view(), Qt::Key_Return);
         },
         {2}},
        {"double click",
         [](ZrContactListWin &w) {
             ZrTreeView &view = w.list().view();
             // visualRect() is in viewport coordinates, so the click goes to the viewport and not
             // to the view. No row is selected beforehand: the double click itself has to choose
             // row 2, which is id 3.
             QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(2, 0)).center());
         },
         {3}},
        {"Cancel",
         [](ZrContactListWin &w) {
             selectRows(w, {0});
             w.stockToolButton(ZrBaseWindow::sbCancel)->click();
         },
         {}},
        {"Escape",
         [](ZrContactListWin &w) {
             selectRows(w, {0});
             QTest::keyClick(&w, Qt::Key_Escape);
         },
         {}},
        {"close",
         [](ZrContactListWin &w) {
             selectRows(w, {0});
             w.close();
         },
         {}},
    };
    for (const Case &c : cases) {
        QList<int> ids = contacts(c.action);
        // The order of the returned ids is not part of what is tested, so they are sorted before
        // the comparison.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids) << c.what;
    }
}

TEST_F(ZrContactListTest, ColumnsCaptionsAndChooser)
{
    ZrContactListWin window(7, *GetDatabaseData(), nullptr);
    window.show();
    ZrContactDataList &list = window.list();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(list) == 3; }, 10000));
    QAbstractItemModel *model = list.view().model();
    ASSERT_EQ(model->columnCount(), 7);
    const QStringList captions = {"Name", "Sign", "Position", "Branch", "Comment"};
    for (int section = 0; section < 5; ++section)
        EXPECT_EQ(model->headerData(section, Qt::Horizontal).toString(), captions.at(section));
    EXPECT_FALSE(model->headerData(5, Qt::Horizontal).toString().isEmpty());
    // Row 0 is Anna Alt (ordered by name): five texts and two dates.
    const QStringList texts = {"Anna Alt", "AA", "Chef", "Nord", "first"};
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(model->index(0, column).data().toString(), texts.at(column));
    EXPECT_EQ(model->index(0, 5).data().toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(model->index(0, 6).data().toDateTime(), QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6)));
    // Column 7 is one past the last, so the index is invalid and its data must be an invalid
    // variant.
    EXPECT_FALSE(model->index(0, 7).data().isValid());

    ZrComboBox &chooser = list.columnChooser();
    QStringList fields;
    // Starts at 1 because entry 0 is not compared as a column field. The two date columns are
    // missing from the expected fields.
    for (int i = 1; i < chooser.count(); ++i)
        fields << chooser.itemData(i).toString();
    EXPECT_EQ(fields, (QStringList {"c.name", "c.sign", "c.pos", "c.branch", "c.infos"}));

    ZrHeaderView *header = list.view().headerView();
    // logicalIndex() maps a position on screen to a model column: Sign, column 1, stands first at
    // 26 pixels, and Name, column 0, comes second and takes the spare width.
    EXPECT_EQ(header->logicalIndex(0), 1);
    EXPECT_EQ(header->logicalIndex(1), 0);
    EXPECT_EQ(header->sectionSize(1), 26);
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Stretch);
    ZrBaseTest::screenshot(window, "DataLists/ContactList");
}

TEST_F(ZrContactListTest, StoredLayoutRestoredAndCorruptOneIgnored)
{
    QString stored;
    {
        ZrContactListWin window(7, *GetDatabaseData(), nullptr);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows(window.list()) == 3; }, 10000));
        ZrHeaderView *header = window.list().view().headerView();
        header->resizeSection(3, 140);
        // The window must still be open while this waits, because the layout need not be saved at
        // the moment of the resize.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !ZrSettings::instance()->readBinary(QStringLiteral("base.contactList.columnSettings")).isEmpty();
        }, 10000));
    }
    {
        ZrContactListWin window(7, *GetDatabaseData(), nullptr);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows(window.list()) == 3; }, 10000));
        EXPECT_EQ(window.list().view().headerView()->sectionSize(3), 140);
    }
    // Replaces the layout saved with a width of 140 by bytes that cannot be parsed. The next
    // window must then show the default width of 100 and the default order, not the earlier 140.
    ZrSettings::write(QStringLiteral("base.contactList.columnSettings"), QByteArray("<not a layout"));
    ZrContactListWin window(7, *GetDatabaseData(), nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(window.list()) == 3; }, 10000));
    ZrHeaderView *header = window.list().view().headerView();
    EXPECT_EQ(header->sectionSize(3), 100);
    EXPECT_EQ(header->logicalIndex(0), 1);
    EXPECT_EQ(header->sectionSize(1), 26);
}
