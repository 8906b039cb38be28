/*
 * Drives a ZrDataList over the contact filter the way a user would: showing it, typing, picking a
 * search column, pressing keys and clicking. ContactList sets the filter's fields and opens up
 * protected members, while the fixture fills in contacts and translated captions before
 * connecting. Loads finish asynchronously, so the tests go through showLoaded() or reload(), which
 * wait for afterLoad, before they look at rows. The expected results rest on 60 contacts, of which
 * one is marked deleted, leaving 59 listed.
 */
#include "ZrBaseTestSupport.h"

#include "ZrComboBox.h"
#include "ZrDataList.h"
#include "ZrDataListModel.h"
#include "ZrLineEdit.h"
#include "ZrModelContract.h"
#include "ZrSqlConnections.h"
#include "ZrSqlContactFilter.h"
#include "ZrTreeView.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A list over the contact filter with the fields the test chooses.
class ContactList : public ZrDataList
{
public:
    // The filter's fields are cleared first so that only those passed in remain, and they are
    // complete before setFilter() hands the filter to the list. The number beside a field is its
    // state: 1 searchable, 2 visible, so 3 is both and 0 a hidden field.
    ContactList(ZrSqlDatabase &database, const QList<QPair<const char *, int>> &fields,
                const QString &dataFields = QString())
        : ZrDataList(database, nullptr)
        , filter(this)
    {
        filter.clearFields();
        for (const auto &field : fields)
            filter.addField(ZrSqlFieldInfo(QLatin1String(field.first), QFlags<ZrSqlFieldState>(QFlag(field.second))));
        setFilter(filter, dataFields, QStringLiteral("c.id"));
    }

    void setColumnWidth() override { ++widthCalls; }

    // c.id can be read by field name although the tests give it state 0 and it has no visible
    // column. Sorting makes the comparison independent of the list's row order.
    QList<int> ids()
    {
        QList<int> list;
        for (int row = 0; row < modelRowCount(); ++row)
            list << getData(QStringLiteral("c.id"), model()->index(row, 0), Qt::DisplayRole).toInt();
        std::sort(list.begin(), list.end());
        return list;
    }

    using ZrDataList::model;
    using ZrDataList::setHeaderDisplayRole;
    ZrSqlContactFilter filter;
    int widthCalls = 0;
};

class ZrDataListTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        ZrBaseTest::application();
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // NAME and SIGN get a translated caption and POS gets none, to test the fallback. Contact
        // 1 is deleted yet has the position "Chef", so a search for that word would show if
        // deleted rows slipped in.
        QString rows = QStringLiteral(
            "insert into db_transtables (id, tablename) values (901, 'ADD_CONTACT');\n"
            "insert into db_transfields (id, id_table, fieldname, transname) values (90101, 901, 'NAME', 'Contact name');\n"
            "insert into db_transfields (id, id_table, fieldname, transname) values (90102, 901, 'SIGN', 'Short sign');\n"
            "insert into add_contact (id, id_main, name, sign, pos, isdeleted) values (1, 1, 'Anna Alt', 'AA', 'Chef', 'T');\n"
            "insert into add_contact (id, id_main, name, sign, pos) values (2, 1, 'Bert Berg', 'BB', 'Bote');\n"
            "insert into add_contact (id, id_main, name, sign, pos) values (3, 2, 'Carl Chef', 'CC', 'Lager');\n");
        // Adds 57 contacts that none of the search words used below match; with Bert and Carl they
        // make the 59 listed rows, enough to go beyond one page.
        for (int id = 4; id <= 60; ++id)
            rows += QStringLiteral("insert into add_contact (id, id_main, name, sign, pos) values (%1, 3, 'Zed %1', 'Z%1', 'Lager');\n").arg(id);
        other(rows);
        if (!HasFatalFailure())
            connectData();
    }

    // Shows the list and waits for its first load.
    void showLoaded(ContactList &list)
    {
        // The spy has to exist before show(), or a load that finishes at once would be missed; for
        // the same reason the count is checked before waiting.
        QSignalSpy loaded(&list, &ZrDataList::afterLoad);
        list.resize(520, 360);
        list.show();
        ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    }

    // Returns at the first afterLoad following the action. If the action sets off a second load,
    // that one may still be running when this returns.
    static bool reload(ContactList &list, const std::function<void()> &action)
    {
        QSignalSpy loaded(&list, &ZrDataList::afterLoad);
        action();
        return loaded.count() > 0 || loaded.wait(10000);
    }
};

} // namespace

TEST_F(ZrDataListTest, ChooserCaptionsAndColumnsFollowTheFilterFields)
{
    {
        ContactList list(*GetDatabaseData(), {{"c.id", 0}, {"c.name", 3}, {"c.pos", 2}});
        showLoaded(list);
        // The entries are the full search and c.name. With just one searchable column there is
        // nothing to choose, so the chooser stays hidden; the second list below has two and shows
        // it.
        EXPECT_EQ(list.columnChooser().count(), 2);
        EXPECT_FALSE(list.columnChooser().isVisible());
        EXPECT_EQ(list.widthCalls, 1);
        ZrDataListModel *model = list.model();
        // Model sections count visible columns only: c.id is skipped, so section 0 is c.name and
        // section 1 c.pos.
        ASSERT_EQ(model->columnCount(), 2);
        EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Contact name"));
        // POS has no translation row, so its field name serves as caption.
        EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("POS"));
        EXPECT_FALSE(model->headerData(0, Qt::Vertical).isValid());
        EXPECT_EQ(list.ids().size(), 59); // the deleted one is not listed
        EXPECT_FALSE(list.setHeaderDisplayRole(-1, QStringLiteral("x")));
        EXPECT_FALSE(list.setHeaderDisplayRole(2, QStringLiteral("x")));
        EXPECT_TRUE(list.setHeaderDisplayRole(1, QStringLiteral("Position")));
        EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Position"));
    }
    ContactList list(*GetDatabaseData(), {{"c.id", 0}, {"c.name", 3}, {"c.sign", 3}, {"c.pos", 2}});
    showLoaded(list);
    EXPECT_TRUE(list.columnChooser().isVisible());
    ASSERT_EQ(list.columnChooser().count(), 3);
    EXPECT_EQ(list.columnChooser().itemText(0), QStringLiteral("Full search"));
    EXPECT_EQ(list.columnChooser().itemData(0).toString(), QStringLiteral("*"));
    EXPECT_EQ(list.columnChooser().itemText(2), QStringLiteral("Short sign"));
    EXPECT_EQ(list.columnChooser().itemData(2).toString(), QStringLiteral("c.sign"));
    // Contact 1 is deleted, which makes Bert Berg the first row.
    EXPECT_EQ(list.model()->data(list.model()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("Bert Berg"));
    ZrBaseTest::screenshot(list, "DataLists/DataList");
}

TEST_F(ZrDataListTest, FullAndColumnSearchLoadTheMatchingRows)
{
    ContactList list(*GetDatabaseData(), {{"c.id", 0}, {"c.name", 3}, {"c.sign", 3}, {"c.pos", 3}});
    // Only the load that setSearchString starts at once: the typing delay would start another one
    // after it, which may still be fetching when the rows are counted.
    list.setEnableEditingFinished(false);
    showLoaded(list);
    // The full search reaches every searchable column; a chosen one only that column.
    ASSERT_TRUE(reload(list, [&] { list.setSearchString(QStringLiteral("chef")); }));
    // Contact 3 matches by name; contact 1 would match by position but is deleted.
    EXPECT_EQ(list.ids(), (QList<int> {3}));
    ASSERT_TRUE(reload(list, [&] { list.setSearchString(QStringLiteral("bote")); }));
    EXPECT_EQ(list.ids(), (QList<int> {2}));
    // Entry 1 is c.name, after the full search at 0. Changing the entry starts a load with the
    // search text still in place, and "bote" occurs in a position but in no name, so the list
    // becomes empty.
    ASSERT_TRUE(reload(list, [&] { list.columnChooser().setCurrentIndex(1); }));
    EXPECT_EQ(list.columnChooser().currentIndex(), 1);
    EXPECT_EQ(list.ids(), QList<int> {});
    ASSERT_TRUE(reload(list, [&] { list.setSearchString(QStringLiteral("carl")); }));
    EXPECT_EQ(list.ids(), (QList<int> {3}));
    // An empty search text lifts the restriction and brings back all 59 rows.
    ASSERT_TRUE(reload(list, [&] { list.setSearchString(QString()); }));
    EXPECT_EQ(list.ids().size(), 59);
    // Every search described the columns again, with the captions read for the first one.
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Contact name"));
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Short sign"));
}

TEST_F(ZrDataListTest, QuickTypingLoadsOnce)
{
    ContactList list(*GetDatabaseData(), {{"c.id", 0}, {"c.name", 3}});
    showLoaded(list);
    // Created after the first load, so that only loads caused by the typing are counted.
    QSignalSpy before(&list, &ZrDataList::beforeLoad);
    QSignalSpy loaded(&list, &ZrDataList::afterLoad);
    QTest::keyClicks(&list.findEdit(), QStringLiteral("ber"));
    ASSERT_TRUE(loaded.wait(10000));
    // Three key presses end in a single load, which already uses the whole text "ber".
    EXPECT_EQ(before.count(), 1);
    EXPECT_EQ(list.ids(), (QList<int> {2}));
}

TEST_F(ZrDataListTest, KeysInTheFindEditMoveThroughTheList)
{
    ContactList list(*GetDatabaseData(), {{"c.id", 0}, {"c.name", 3}});
    const auto contract = ZrTest::expectModelContract(list.model());
    showLoaded(list);
    // The current row may be set only after afterLoad, so it is waited for; the key cases below
    // start from row 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.view().currentIndex().row() == 0; }, 10000));
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row; // -1: beyond the first page
    };
    // The cases build on each other, so their order matters. Down, Down, Up lead to row 1; plain
    // Home and Shift+End leave the list's row alone; Ctrl+Home goes to 0 and Ctrl+End to 58, the
    // last of 59 rows.
    const Case cases[] = {
        {Qt::Key_Down, Qt::NoModifier, 1},  {Qt::Key_Down, Qt::NoModifier, 2},      {Qt::Key_Up, Qt::NoModifier, 1},
        {Qt::Key_Home, Qt::NoModifier, 1},  {Qt::Key_End, Qt::ShiftModifier, 1},    {Qt::Key_Home, Qt::ControlModifier, 0},
        {Qt::Key_PageDown, Qt::ShiftModifier, -1}, {Qt::Key_End, Qt::ControlModifier, 58},
    };
    for (const Case &c : cases) {
        QTest::keyClick(&list.findEdit(), c.key, c.modifiers);
        // How far a page reaches depends on the height of the view, so only a move past row 2 is
        // required.
        if (c.row == -1)
            EXPECT_GT(list.view().currentIndex().row(), 2) << c.key;
        else
            EXPECT_EQ(list.view().currentIndex().row(), c.row) << c.key;
    }

    // Later row updates of the same load leave the current row; the next load selects row 0.
    list.view().setCurrentIndex(list.model()->index(2, 0));
    // Emitted by hand to stand for further rows arriving within the same load, which must not pull
    // the selection back to row 0.
    emit list.model()->rowsUpdated();
    EXPECT_EQ(list.view().currentIndex().row(), 2);
    ASSERT_TRUE(reload(list, [&] { emit list.reloadData(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.view().currentIndex().row() == 0; }, 10000));
}

TEST_F(ZrDataListTest, SpaceAndMouseEventsOfTheView)
{
    ContactList list(*GetDatabaseData(), {{"c.id", 0}, {"c.name", 3}});
    list.setKeySequenceFilter(Qt::Key_Space, Qt::ControlModifier);
    showLoaded(list);
    QSignalSpy filtered(&list, &ZrDataList::keyFiltered);
    QTest::keyClick(&list.view(), Qt::Key_Space);
    ASSERT_EQ(filtered.count(), 1);
    EXPECT_EQ(filtered.at(0).at(0).toInt(), int(Qt::Key_Space));

    QSignalSpy context(&list, &ZrDataList::mouseContextMenueEvent);
    QSignalSpy doubleClick(&list, &ZrDataList::mouseDblClickEvent);
    // Item views receive mouse events on their viewport, so the clicks are sent there and not to
    // the view itself.
    QWidget *viewport = list.view().viewport();
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(10, viewport->height() - 5));
    EXPECT_EQ(context.count(), 1);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(doubleClick.count(), 1);
}

TEST_F(ZrDataListTest, MoreDataColumnsThanFilterFieldsAndNoFilter)
{
    // The third argument names the data columns itself and adds c.sign, for which the filter has
    // no field.
    ContactList list(*GetDatabaseData(), {{"c.id", 0}, {"c.name", 3}}, QStringLiteral("c.id, c.name, c.sign"));
    showLoaded(list);
    ASSERT_EQ(list.model()->columns().column().size(), 3);
    // The extra column is described from the result, under the name SIGN without the table alias,
    // and with state 0. It is therefore present in columns() but not visible, which leaves c.name
    // as the one model column.
    EXPECT_EQ(list.model()->columns().at(2).field, QStringLiteral("SIGN"));
    EXPECT_EQ(int(list.model()->columns().at(2).state), 0);
    EXPECT_EQ(list.model()->columnCount(), 1);

    // Without a filter nothing is loaded.
    class Bare : public ZrDataList
    {
    public:
        using ZrDataList::ZrDataList;
        void setColumnWidth() override {}
    } bare(*GetDatabaseData(), nullptr);
    QSignalSpy before(&bare, &ZrDataList::beforeLoad);
    bare.show();
    emit bare.reloadData();
    EXPECT_EQ(before.count(), 0);
}
