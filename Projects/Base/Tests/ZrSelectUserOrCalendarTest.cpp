/*
 * Checks the choice of users and calendars from the inside out on one small set of rows: the model
 * with its searches and marks, the user, calendar and group classes, the window worked by keys,
 * and the modal calls up to the list filled for a host. SetUp inserts the rows for each test and
 * then connects the database that the models and loaders read. Static helpers turn model rows and
 * user lists into plain strings and ids. The expected texts, ids and row numbers rest on those
 * rows and their order, so a changed row touches several tests.
 */
#include "ZrBaseTestSupport.h"

#include "ZrCheckBox.h"
#include "ZrLineEdit.h"
#include "ZrModelContract.h"
#include "ZrQtTestWaits.h"
#include "ZrSelectUserOrCalendar.h"
#include "ZrSelectUserOrCalendarModel.h"
#include "ZrSelectUserOrCalendarWin.h"
#include "ZrSqlConnections.h"
#include "ZrToolBarButton.h"
#include "ZrTreeView.h"
#include "ZrUserInterface.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

// Users: the administrator, four active ones (one without sign, one in lower case) and an
// inactive one. Calendars: a global one, three of active users (one with a sign of its own, one
// of the user without sign) and one of the inactive user.
class ZrSelectUserOrCalendarTest : public ZrBaseTest::DatabaseTest
{
protected:
    // Inserts the rows first and connects the data only if that worked. A failed ASSERT in a
    // called function returns from that function alone, so HasFatalFailure() is asked after each
    // step.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        other(QStringLiteral(
            "insert into sys_users (id, isactive, u_us, name) values (1, 'T', 'adm', 'Admin');\n"
            "insert into sys_users (id, isactive, u_us, name) values (2, 'T', 'AB', 'Anna Berg');\n"
            "insert into sys_users (id, isactive, u_us, name) values (3, 'T', 'BM', 'Bert Meier');\n"
            "insert into sys_users (id, isactive, u_us, name) values (4, 'F', 'CZ', 'Carla Zorn');\n"
            "insert into sys_users (id, isactive, u_us, name) values (5, 'T', 'DA', 'dora ann');\n"
            "insert into sys_users (id, isactive, u_us, name) values (6, 'T', null, 'Emil');\n"
            "insert into cal_calendars (id, id_user, name, sign) values (10, 0, 'Company', null);\n"
            "insert into cal_calendars (id, id_user, name, sign) values (11, 2, 'Anna work', null);\n"
            "insert into cal_calendars (id, id_user, name, sign) values (12, 3, 'Bert private', 'BP');\n"
            "insert into cal_calendars (id, id_user, name, sign) values (13, 4, 'Carla', null);\n"
            "insert into cal_calendars (id, id_user, name, sign) values (14, 6, 'Emil cal', null);"));
        if (!HasFatalFailure())
            connectData();
    }

    // The rows in order: groups in brackets, their entries indented, "+" in front of checked ones.
    static QStringList rows(ZrSelectUserOrCalendarModel &model, const QModelIndex &parent = QModelIndex())
    {
        // An invalid parent stands for the top level. A group is followed by its own rows, fetched
        // by calling this method with the group as parent, and each level adds two spaces.
        QStringList lines;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (model.dataType(index) == ZrBaseTypeGroup) {
                lines << QStringLiteral("[%1]").arg(index.data().toString());
                for (const QString &line : rows(model, index))
                    lines << QStringLiteral("  ") + line;
                continue;
            }
            // An index without a check state gives an invalid variant, which converts to 0, the
            // value of Qt::Unchecked, so such a row gets no plus sign.
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            lines << (checked ? QStringLiteral("+") : QString()) + index.data().toString();
        }
        return lines;
    }

    // Searches from the first row down into the groups and stops at the first exact match. Without
    // one, value(0) gives an invalid index.
    static QModelIndex find(QAbstractItemModel &model, const QString &text)
    {
        return model.match(model.index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }

    // Keeps the order of the list, so a comparison of the ids checks the order of the users as
    // well.
    static QList<int> ids(const QList<ZrUser> &users)
    {
        QList<int> result;
        for (const ZrUser &user : users)
            result << user.id();
        return result;
    }
};

} // namespace

TEST_F(ZrSelectUserOrCalendarTest, ModelListsAndSearchesUsersAndCalendars)
{
    struct Case
    {
        ZrUserOrCalendar mode;
        bool showAll;
        const char *filter;
        QStringList expected;
    };
    // Examples of how a filter hits: "an" finds Anna Berg by the first word and dora ann by the
    // second, and "BER" finds Berg and Bert. Among the calendars "ab" finds Anna work through the
    // sign of its owner, and "bp" finds Bert private through its own sign, though its owner's is
    // BM.
    const Case cases[] = {
        // Without show-all no administrator and no inactive user; ordered by upper-case name.
        {ZrPickUsers, false, "", {"Anna Berg (AB)", "Bert Meier (BM)", "dora ann (DA)", "Emil ()"}},
        {ZrPickUsers, true, "",
         {"Admin (adm)", "Anna Berg (AB)", "Bert Meier (BM)", "Carla Zorn (CZ)", "dora ann (DA)", "Emil ()"}},
        // The start of the name, a later word, the sign; any case.
        {ZrPickUsers, false, "an", {"Anna Berg (AB)", "dora ann (DA)"}},
        {ZrPickUsers, false, "BER", {"Anna Berg (AB)", "Bert Meier (BM)"}},
        {ZrPickUsers, false, "bm", {"Bert Meier (BM)"}},
        // The middle of a word finds nothing.
        {ZrPickUsers, false, "eie", {}},
        {ZrPickUsers, false, "zorn", {}},
        {ZrPickUsers, true, "zorn", {"Carla Zorn (CZ)"}},
        {ZrPickUsers, true, "adm", {"Admin (adm)"}},
        // A calendar without sign shows its owner's; one of user 0 is global.
        {ZrPickCalendars, false, "",
         {"[Global]", "  Company", "[Users]", "  Anna work (AB)", "  Bert private (BP)", "  Emil cal"}},
        {ZrPickCalendars, true, "",
         {"[Global]", "  Company", "[Users]", "  Anna work (AB)", "  Bert private (BP)", "  Carla (CZ)",
          "  Emil cal"}},
        // An empty group is not shown.
        {ZrPickCalendars, false, "ab", {"[Users]", "  Anna work (AB)"}},
        {ZrPickCalendars, false, "bp", {"[Users]", "  Bert private (BP)"}},
        {ZrPickCalendars, false, "work", {"[Users]", "  Anna work (AB)"}},
        {ZrPickCalendars, false, "comp", {"[Global]", "  Company"}},
        {ZrPickCalendars, false, "ork", {}},
    };
    for (const Case &c : cases) {
        ZrSelectUserOrCalendarModel model(GetDatabaseData(), c.mode);
        const auto contract = ZrTest::expectModelContract(&model);
        // Set before load(), which builds the rows from this flag. The call answers with the state
        // now in force.
        EXPECT_EQ(model.setShowAll(c.showAll), c.showAll);
        // The spy has to listen before load(). One expandAll signal is expected per load, also for
        // user lists, which have no groups, and for searches without a result.
        QSignalSpy expand(&model, &ZrSelectUserOrCalendarModel::expandAll);
        model.load(QString::fromUtf8(c.filter));
        EXPECT_EQ(rows(model), c.expected) << c.mode << " " << c.showAll << " " << c.filter;
        EXPECT_EQ(expand.count(), 1);
    }

    // Groups carry their icons and are neither checkable nor entries.
    ZrSelectUserOrCalendarModel calendars(GetDatabaseData(), ZrPickCalendars);
    const auto contract = ZrTest::expectModelContract(&calendars);
    calendars.load();
    // Row 0 is the global group and row 1 the group of the users' calendars, since neither is
    // empty here.
    const QModelIndex global = calendars.index(0, 0);
    EXPECT_EQ(calendars.dataType(global), ZrBaseTypeGroup);
    EXPECT_EQ(calendars.dataType(calendars.index(0, 0, global)), ZrBaseTypeEntry);
    EXPECT_EQ(calendars.dataType(QModelIndex()), ZrBaseTypeNone);
    EXPECT_FALSE(global.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(calendars.index(1, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    // Tried while multi-selection is still off; the flags are looked at below with it on.
    EXPECT_FALSE(calendars.setData(global, Qt::Checked, Qt::CheckStateRole));
    // Entries become checkable through this switch, so without it the check on the group's flags
    // would prove nothing.
    calendars.setMultiSelection(true, QModelIndex());
    EXPECT_FALSE(calendars.flags(global) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(calendars.flags(calendars.index(0, 0, global)) & Qt::ItemIsUserCheckable);

    // No calendar at all: no rows.
    other(QStringLiteral("delete from cal_calendars;"));
    // With both groups empty not even their headings may remain.
    calendars.load();
    EXPECT_EQ(calendars.rowCount(), 0);
}

// Follows marks through searches, first in multi-selection, where they pile up, then in single
// selection, where there is one at most. Marks are checked after a full load, because a search
// hides marked rows without removing the marks.
TEST_F(ZrSelectUserOrCalendarTest, MarksSurviveSearchesAndFollowTheRowInSingleSelection)
{
    ZrSelectUserOrCalendarModel model(GetDatabaseData(), ZrPickUsers);
    const auto contract = ZrTest::expectModelContract(&model);
    model.load();
    // The answer tells whether the mode changed: a new model is in single selection, so switching
    // it off changes nothing, and the second switch to on changes nothing either.
    EXPECT_FALSE(model.setMultiSelection(false, QModelIndex()));
    EXPECT_TRUE(model.setMultiSelection(true, QModelIndex()));
    EXPECT_FALSE(model.setMultiSelection(true, QModelIndex()));

    // Multi-selection: a mark stays across searches until it is taken off.
    model.toggleMark(find(model, "Bert Meier (BM)"));
    model.load("an");
    EXPECT_EQ(rows(model), QStringList({"Anna Berg (AB)", "dora ann (DA)"}));
    // Row 1 of the filtered list is dora ann; in the full list it would be Bert Meier.
    model.toggleMark(model.index(1, 0));
    model.load();
    EXPECT_EQ(rows(model), QStringList({"Anna Berg (AB)", "+Bert Meier (BM)", "+dora ann (DA)", "Emil ()"}));
    model.toggleMark(find(model, "Bert Meier (BM)"));
    // No name or sign here matches "x", so the list is empty for a moment. The mark of dora ann
    // has to survive that, and the one taken off Bert must not come back.
    model.load("x");
    model.load();
    EXPECT_EQ(rows(model), QStringList({"Anna Berg (AB)", "Bert Meier (BM)", "+dora ann (DA)", "Emil ()"}));

    model.setAllMarks(true);
    // Four are listed: the administrator and the inactive user are missing without show-all and so
    // aren't marked.
    EXPECT_EQ(model.markedEntries().count(), 4);
    model.setAllMarks(false);
    // Users are matched by id alone, since the names and signs passed are empty. Id 99 isn't in
    // the list and is passed over.
    model.markUsers({ZrUser(3, QString(), QString()), ZrUser(99, QString(), QString())});
    EXPECT_EQ(rows(model), QStringList({"Anna Berg (AB)", "+Bert Meier (BM)", "dora ann (DA)", "Emil ()"}));

    // Switching the mode unchecks the current entry.
    EXPECT_TRUE(model.setMultiSelection(false, find(model, "Bert Meier (BM)")));
    EXPECT_TRUE(model.markedEntries().isEmpty());
    // The check state is shown only in multi-selection.
    EXPECT_FALSE(model.index(0, 0).data(Qt::CheckStateRole).isValid());

    // Single selection: the mark follows the current row, also over a search that dropped it.
    model.selectionChanged(model.index(0, 0), QModelIndex());
    // The arguments are the new and the previous row, as the selection of a view would report
    // them. Row 2 is dora ann with id 5, and the mark of row 0 has to go.
    model.selectionChanged(model.index(2, 0), model.index(0, 0));
    ASSERT_EQ(model.markedEntries().count(), 1);
    EXPECT_EQ(model.markedEntries().first()->id(), 5);
    // This search drops the marked dora ann, and row 0 is now Bert. No previous row can be named,
    // yet her mark has to be gone once the full list is back, which leaves id 3 alone.
    model.load("bert");
    model.selectionChanged(model.index(0, 0), QModelIndex());
    model.load();
    ASSERT_EQ(model.markedEntries().count(), 1);
    EXPECT_EQ(model.markedEntries().first()->id(), 3);
}

TEST_F(ZrSelectUserOrCalendarTest, LoadersAndCopies)
{
    ZrSqlDatabase &database = *GetDatabaseData();
    EXPECT_TRUE(ZrUser::fromDatabase(database, {}).isEmpty());
    // Id 99 doesn't exist and is left out without an error, so two users come back. They are
    // sorted here because the test doesn't count on the order of the ids passed.
    QList<ZrUser> users = ZrUser::fromDatabase(database, {6, 99, 2});
    std::sort(users.begin(), users.end(), [](const ZrUser &a, const ZrUser &b) { return a.id() < b.id(); });
    ASSERT_EQ(users.count(), 2);
    EXPECT_EQ(users.at(0), ZrUser(2, "Anna Berg", "AB"));
    EXPECT_EQ(users.at(1), ZrUser(6, "Emil", QString()));
    // Equality heeds the case of the sign, unlike the search.
    EXPECT_NE(users.at(0), ZrUser(2, "Anna Berg", "ab"));

    const QList<ZrCalendar> calendars = ZrCalendar::fromDatabase(database, {12});
    ASSERT_EQ(calendars.count(), 1);
    EXPECT_EQ(calendars.first().calendarId(), 12);
    // For a calendar, id() is the user it belongs to, here 3, while calendarId() is its own key,
    // here 12.
    EXPECT_EQ(calendars.first().id(), 3);
    EXPECT_EQ(calendars.first().sign(), QStringLiteral("BP"));
    EXPECT_EQ(calendars.first().type(), ZrPickCalendars);
    // The loader leaves a missing sign empty. The owner's sign AB, which the model shows for
    // calendar 11, isn't filled in here.
    EXPECT_TRUE(ZrCalendar::fromDatabase(database, {11}).first().sign().isEmpty());

    // A group's copy owns copies of its entries.
    ZrUserOrCalendarGroup group("All");
    group.append(new ZrUser(2, "Anna Berg", "AB"));
    ZrUserOrCalendarGroup copy(group);
    ZrUserOrCalendarGroup assigned("Other");
    // The target already holds an entry, so the assignment has to replace it and not add to it:
    // the count below is 1 and the name Anna Berg.
    assigned.append(new ZrUser(7, "x", "y"));
    assigned = group;
    for (const ZrUserOrCalendarGroup *g : {&copy, &assigned}) {
        ASSERT_EQ(g->count(), 1);
        // The entry must be another object than the one in the source group, and its group() has
        // to point to the group that now holds it.
        EXPECT_NE(g->at(0), group.at(0));
        EXPECT_EQ(g->at(0)->group(), g);
        EXPECT_EQ(g->at(0)->name(), QStringLiteral("Anna Berg"));
        EXPECT_EQ(g->index(g->at(0)), 0);
        // index() goes by the pointer, not by the value: the source's entry has the same contents
        // but isn't found in the copy.
        EXPECT_EQ(g->index(group.at(0)), -1);
    }
    // The group has one entry, so position 1 is past the end and gives null instead of failing.
    EXPECT_EQ(group.at(1), nullptr);
    EXPECT_EQ(group.index(nullptr), -1);
}

// Takes one window through its whole life: multi-selection by keys, search, context menu, the
// switch to single selection, a refused OK and the final choice. The steps build on each other,
// since mode, marks and current row carry over from one to the next.
TEST_F(ZrSelectUserOrCalendarTest, WindowSelectsByKeysAndRefusesOkWithoutSelection)
{
    ZrSelectUserOrCalendarWin window(GetDatabaseData(), ZrPickCalendars, true);
    window.resize(360, 420);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    // Keyboard focus needs an active window, and it may arrive later, so the focus of the search
    // field is waited for below.
    QApplication::setActiveWindow(&window);
    ZrSelectUserOrCalendar &picker = *window.picker();
    ZrLineEdit &search = *picker.searchField();
    ZrTreeView &list = *picker.listView();
    ZrSelectUserOrCalendarModel &model = *picker.model();
    const auto contract = ZrTest::expectModelContract(&model);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calendar selection"));
    QTRY_VERIFY_WITH_TIMEOUT(search.hasFocus(), 30000);

    // Multi-selection is on at the start; Up and Down move the row while the search keeps the focus.
    EXPECT_TRUE(window.multiSelectionButton()->isChecked());
    EXPECT_TRUE(model.multiSelection());
    // The visible order is Global, Company, Users, Anna work, Bert private, Emil cal. Down from
    // Company therefore stops on the heading Users before it reaches Anna work.
    list.setCurrentIndex(find(model, "Company"));
    QTest::keyClick(&search, Qt::Key_Down);
    EXPECT_EQ(list.currentIndex().data().toString(), QStringLiteral("Users"));
    QTest::keyClick(&search, Qt::Key_Down);
    EXPECT_EQ(list.currentIndex().data().toString(), QStringLiteral("Anna work (AB)"));
    QTest::keyClick(&search, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(list.currentIndex().data().toString(), QStringLiteral("Bert private (BP)"));
    QTest::keyClick(&search, Qt::Key_Up);
    EXPECT_TRUE(search.hasFocus());
    // Ctrl+Space toggles the current entry.
    QTest::keyClick(&search, Qt::Key_Space, Qt::ControlModifier);
    // Anna work was checked once and stays so. Bert private, one row down, is toggled twice and
    // ends unchecked, so calendar 11 alone remains.
    QTest::keyClick(&search, Qt::Key_Down);
    QTest::keyClick(&search, Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(&search, Qt::Key_Space, Qt::ControlModifier);
    // Ctrl+Space must not type a space into the search field, as that would change the filter.
    EXPECT_EQ(search.text(), QString());
    ASSERT_EQ(picker.calendars().count(), 1);
    EXPECT_EQ(picker.calendars().first().calendarId(), 11);
    EXPECT_TRUE(picker.users().isEmpty());
    ZrBaseTest::screenshot(window, "UserManagement/SelectCalendarWin");

    // Typing reloads at once.
    QTest::keyClicks(&search, "Em");
    // Compared without any waiting, so the reload has to happen within the key press itself.
    EXPECT_EQ(rows(model), QStringList({"[Users]", "  Emil cal"}));
    search.clear();
    // Loads the full list explicitly, so the steps below don't depend on what clearing the field
    // sets off.
    model.load();

    // The context menu only while multi-selection is on.
    QStringList entries;
    QTimer poll;
    // The entries are compared right after sendEvent, so the menu has to be read and closed while
    // that call is still running. The timer does this from the event loop the open menu runs.
    QObject::connect(&poll, &QTimer::timeout, [&entries] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                entries << action->text() + "|" + action->toolTip();
            menu->close();
        }
    });
    poll.start(20);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), window.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&window, &menuEvent);
    EXPECT_EQ(entries, QStringList({"Set All|Activate all entrys", "Unset All|Deactivate all entrys"}));
    picker.setAll();
    // The four are 10, 11, 12 and 14. The two group rows don't count, and Carla's calendar isn't
    // listed because its owner is inactive.
    EXPECT_EQ(picker.calendars().count(), 4);
    picker.unsetAll();
    EXPECT_TRUE(picker.calendars().isEmpty());

    // Unchecking the button: single selection, the current entry unchecked, no menu.
    list.setCurrentIndex(find(model, "Company"));
    // Checks Company first, so that the empty result after the click shows that the switch took a
    // mark off.
    model.toggleMark(list.currentIndex());
    window.multiSelectionButton()->click();
    EXPECT_FALSE(model.multiSelection());
    EXPECT_TRUE(picker.calendars().isEmpty());
    entries.clear();
    QApplication::sendEvent(&window, &menuEvent);
    EXPECT_TRUE(entries.isEmpty());
    // Company is still the current row, but in single selection this key must not check it.
    QTest::keyClick(&search, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(picker.calendars().isEmpty());

    // OK on a group is refused; on an entry it accepts.
    list.setCurrentIndex(find(model, "Users"));
    {
        // Has to exist before the click, because the notice is modal and needs someone to answer
        // it. The block ends the driver before the window is used further.
        ZrTest::ModalDriver driver("UserManagement/SelectCalendarWin-noSelection");
        window.stockToolButton(ZrBaseWindow::sbOk)->click();
        QTRY_COMPARE_WITH_TIMEOUT(driver.notices.count(), 1, 30000);
        EXPECT_EQ(driver.notices.first().caption, QStringLiteral("No selection"));
        EXPECT_EQ(driver.notices.first().description, QStringLiteral("You have to select an entry first."));
    }
    EXPECT_TRUE(window.isVisible());
    // Without a selection required a group does.
    window.setNoSelectionAllowed(true);
    // Users is still the current row. With the permission set, hasSelection() answers true even
    // for a group; it is withdrawn again before the real choice.
    EXPECT_TRUE(picker.hasSelection());
    window.setNoSelectionAllowed(false);
    list.setCurrentIndex(find(model, "Emil cal"));
    // Making Emil cal the current row is enough to choose it in single selection, and Return in
    // the list accepts the window like OK.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_TRUE(window.wasAccepted());
    ASSERT_EQ(window.calendars().count(), 1);
    EXPECT_EQ(window.calendars().first().calendarId(), 14);
}

// Runs the two static calls that open the window, wait for it and hand back the choice, once ended
// with OK and once with Cancel.
TEST_F(ZrSelectUserOrCalendarTest, ExecUserRunsModallyWithTheMarkedUsers)
{
    ZrBaseTest::application();
    bool ok = true;
    QList<int> marked;
    {
        ZrTest::ModalDriver driver("UserManagement/SelectUserWin", {"OK"}, [&marked](QWidget *modal) {
            auto *window = qobject_cast<ZrSelectUserOrCalendarWin *>(modal);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->windowTitle(), QStringLiteral("User selection"));
            // The users passed in carry ids without names, and both have to be checked when the
            // window comes up. The ids are kept and compared after the call, so a handler that
            // didn't run would be noticed too.
            for (const ZrUser &user : window->users())
                marked << user.id();
            // Row 0 gets checked in addition to 3 and 5. The result 2, 3, 5 shows that it is Anna
            // Berg and that the marked users come in list order.
            window->picker()->model()->toggleMark(window->picker()->model()->index(0, 0));
        });
        const QList<ZrUser> users = ZrSelectUserOrCalendarWin::execUser(
            nullptr, GetDatabaseData(), {ZrUser(3, "", ""), ZrUser(5, "", "")}, true, true, false, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(ids(users), QList<int>({2, 3, 5}));
    }
    EXPECT_EQ(marked, QList<int>({3, 5}));

    // Cancelled: nothing and ok false.
    ZrTest::ModalDriver driver("UserManagement/SelectUserWin-cancel", {"Cancel"});
    // The flag is still true from the first call, so the false below must have been written by
    // this one.
    EXPECT_TRUE(ZrSelectUserOrCalendarWin::execCalendar(nullptr, GetDatabaseData(), true, false, false, &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST_F(ZrSelectUserOrCalendarTest, ShowSelectUserFillsTheHostsList)
{
    ZrBaseTest::application();
    // Both lists come from create functions and are released at the end by the delete functions
    // that belong to them.
    ZrListInterface<ZrUserInterface> *result = ZrListUserInterfaceCreate();
    ZrIntListInterface *marked = ZrIntListInterfaceCreate();
    marked->append(2);
    marked->append(6);
    marked->append(99);
    // There is no list to fill and no driver to answer a window, so the call has to return by
    // itself.
    ShowSelectUser(nullptr, nullptr, marked, true, false);

    struct Case
    {
        bool multiSelection;
        QList<int> expected;
    };
    // With multi-selection the marked ids come checked; without, they are ignored and the row
    // chosen counts.
    const Case cases[] = {{true, {2, 6}}, {false, {3}}};
    for (const Case &c : cases) {
        // Both cases share the list, so it is emptied first. The order of the cases counts: the
        // last one leaves Bert in it for the checks after the loop.
        result->clear();
        ZrTest::ModalDriver driver("UserManagement/ShowSelectUser", {"OK"}, [&c](QWidget *modal) {
            auto *window = qobject_cast<ZrSelectUserOrCalendarWin *>(modal);
            ASSERT_NE(window, nullptr);
            // The button is asked relative to its window, which tells whether it was hidden
            // itself, regardless of the state of the window on screen.
            EXPECT_EQ(window->multiSelectionButton()->isVisibleTo(window), c.multiSelection);
            if (!c.multiSelection)
                window->picker()->listView()->setCurrentIndex(window->picker()->model()->index(1, 0));
        });
        ShowSelectUser(nullptr, result, marked, c.multiSelection, false);
        QList<int> got;
        for (int i = 0; i < result->count(); ++i)
            got << result->at(i)->id();
        EXPECT_EQ(got, c.expected) << c.multiSelection;
    }
    // The host reads name and sign through the interface, as local 8-bit text.
    ZrUserInterface *bert = result->at(0);
    ASSERT_NE(bert, nullptr);
    // Without a buffer the answer is the size needed: the 10 characters of Bert Meier and the
    // closing zero make 11.
    EXPECT_EQ(bert->name(nullptr, 0), 11);
    char buffer[4];
    // A buffer of 4 takes three characters and the closing zero. The answer is 0 although the name
    // was cut, so a caller who needs the full name has to ask for the size first.
    EXPECT_EQ(bert->name(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Ber");
    char sign[8];
    EXPECT_EQ(bert->sign(sign, sizeof sign), 0);
    EXPECT_STREQ(sign, "BM");
    // The list holds one user, so position 1 gives null.
    EXPECT_EQ(result->at(1), nullptr);
    // The pointer bert was taken from this list, so it is read only before the list is deleted.
    // The delete function also has to accept null.
    ZrListUserInterfaceDelete(result);
    ZrListUserInterfaceDelete(nullptr);
    ZrIntListInterfaceDelete(marked);
}
