/*
 * Tests the icon pickers on a real database: the favourites model, the modal window built on it,
 * the ShowSelectIcons entry point that hosts call, and the plain icon list. The fixture stores
 * three icons and a dated set of picks, then makes one user the current one. The picker tests
 * drive the modal window from a step while the opening call blocks. Afterwards they compare the
 * returned ids with what isql reads back from the favourites table, so result and recording are
 * checked separately.
 */
#include "ZrBaseTestSupport.h"

#include "ZrDataListModel.h"
#include "ZrFavIconListModel.h"
#include "ZrFavIconListWin.h"
#include "ZrIconList.h"
#include "ZrListInterface.h"
#include "ZrLogCapture.h"
#include "ZrModelContract.h"
#include "ZrProcessWindows.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"
#include "ZrToolBarButton.h"
#include "ZrTreeView.h"
#include "ZrWinWidget.h"

#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

#include <dlfcn.h>

namespace {

// This user owns the picks stored by setFavourites().
const int kIconUser = 5;
// Has no picks at all, for the empty "last used" branch.
const int kIconUserWithout = 7;
// Plain colours stored as PNG, which is lossless, so one pixel can be compared exactly.
const QColor kIconRed(200, 10, 10);
const QColor kIconBlue(10, 10, 200);

// Reads the pixel in the middle of the 16 x 16 picture. A missing picture gives an invalid colour,
// which equals QColor() and so can be compared like any other.
QColor iconCentre(const QVariant &decoration)
{
    const QIcon icon = decoration.value<QIcon>();
    return icon.isNull() ? QColor() : icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

// Lists the entries below one of the top rows, one level deep.
QStringList childTexts(QAbstractItemModel &model, int topRow)
{
    QStringList texts;
    const QModelIndex parent = model.index(topRow, 0);
    for (int row = 0; row < model.rowCount(parent); ++row)
        texts << model.index(row, 0, parent).data().toString();
    return texts;
}

class ZrIconPickersTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        ZrBaseTest::application();
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // Sorted by sortid: Blue (2), Green (3, no picture), Red (1); the caption order is the same.
        other(QStringLiteral("insert into sys_icons(id, sortid, icon, text) values (1, 30, %1, 'Red');\n"
                             "insert into sys_icons(id, sortid, icon, text) values (2, 10, %2, 'Blue');\n"
                             "insert into sys_icons(id, sortid, icon, text) values (3, 20, null, 'Green');")
                  .arg(ZrBaseTest::hexLiteral(ZrBaseTest::pictureBytes(16, kIconRed, "PNG")),
                       ZrBaseTest::hexLiteral(ZrBaseTest::pictureBytes(16, kIconBlue, "PNG"))));
        // The picks are stored before the test connects, like the icons.
        setFavourites();
        if (HasFatalFailure())
            return;
        connectData();
        if (HasFatalFailure())
            return;
        // The settings object outlives the test, so the user set before is kept for TearDown to
        // put back.
        m_previousUser = ZrSettings::instance()->getUserContext();
        // ShowSelectIcons() is given no user, so its picks are recorded for the one set here.
        ZrSettings::instance()->setUserContext(kIconUser);
    }

    // GoogleTest runs this even when SetUp stopped early, hence the check for the settings object.
    void TearDown() override
    {
        if (ZrSettings::instance())
            ZrSettings::instance()->setUserContext(m_previousUser);
        DatabaseTest::TearDown();
    }

    // The user's picks, newest first: Blue, Green, a deleted icon's, Red, Green stored twice;
    // another user's pick is newer than all of them.
    void setFavourites()
    {
        // Clears the table first, so it can be called again before each case. By date the rows of
        // user 5 are 99 (May), 2 (March), 3 (February), 1 (January) and 3 again (2023); the insert
        // order differs, so a list that is not sorted by date shows up.
        other(QStringLiteral(
            "delete from sys_users_fav_icons;\n"
            "insert into sys_users_fav_icons values (5, 1, '2024-01-01 10:00:00');\n"
            "insert into sys_users_fav_icons values (5, 2, '2024-03-01 10:00:00');\n"
            "insert into sys_users_fav_icons values (5, 99, '2024-05-01 10:00:00');\n"
            "insert into sys_users_fav_icons values (5, 3, '2024-02-01 10:00:00');\n"
            "insert into sys_users_fav_icons values (5, 3, '2023-01-01 10:00:00');\n"
            "insert into sys_users_fav_icons values (6, 1, '2025-01-01 10:00:00');"));
    }

    // The user's picks as "icon:count" from the newest, read by isql-fb.
    QString recorded(int user)
    {
        // Groups by icon and sorts by the newest date of each, so the starting rows read "99:1 2:1
        // 3:2 1:1". A user without rows gives "-", because the list over nothing is null. Being
        // read over a connection of its own, the result holds only committed picks.
        return m_databases.value(
            // isql shows a blob's id, not its text: the list is cast to a string.
            QStringLiteral("select coalesce(cast(list(id_icon || ':' || n, ' ') as varchar(400)), '-') from "
                           "(select id_icon, count(*) n, "
                           "max(creationdate) d from sys_users_fav_icons where id_user = %1 group by id_icon "
                           "order by 3 desc);")
                .arg(user));
    }

    // Runs getIcons while the action drives the window once it has shown its current row (the
    // database calls before the show run events of their own). The action runs again when the
    // window is still open a second after it.
    QList<int> pick(int user, const std::function<void(ZrFavIconListWin &)> &action, QWidget *parent = nullptr)
    {
        // Stays false if the window never came up, which would otherwise look like a cancelled
        // pick with no ids.
        bool ran = false;
        ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
            [&](QWidget *modal) {
                auto *window = qobject_cast<ZrFavIconListWin *>(modal);
                // Without a current row the window is not ready, so the step waits for its next
                // try.
                if (!window || !window->view().currentIndex().isValid())
                    return false;
                ran = true;
                action(*window);
                return true;
            },
            QStringLiteral("the icon list showing its current row"))});
        // Blocks until the step has closed the window, so the driver has to be in place first.
        const QList<int> ids = ZrFavIconListWin::getIcons(user, *GetDatabaseData(), parent);
        EXPECT_TRUE(ran);
        return ids;
    }

    // Stays 0 if SetUp stops before reading the user.
    int m_previousUser = 0;
};

} // namespace

TEST_F(ZrIconPickersTest, FavouriteModelListsRemoveLastUsedAndAllIcons)
{
    ZrFavIconListModel model(kIconUser, GetDatabaseData(), nullptr);
    // Held in a variable so that the checker stays with the model to the end of the test.
    const auto contract = ZrTest::expectModelContract(&model);

    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 1);
    const QStringList headings = {"Remove Icon", "Last used icons", "All icons"};
    for (int row = 0; row < 3; ++row) {
        const QModelIndex top = model.index(row, 0);
        EXPECT_EQ(top.data().toString(), headings.at(row));
        // Top rows carry -1 as internal id, while an entry carries the row of its heading. That
        // number is how parent() can be checked below: 2 for an entry of "All icons", 1 for a last
        // used one.
        EXPECT_EQ(top.internalId(), quintptr(-1));
        EXPECT_FALSE(model.parent(top).isValid());
        EXPECT_FALSE(top.data(Qt::DecorationRole).isValid());
    }
    // "Remove Icon" is a choice of its own with the id -1, the value the picker returns for it.
    // The two headings carry no id.
    EXPECT_EQ(model.index(0, 0).data(Qt::UserRole), QVariant(-1));
    EXPECT_FALSE(model.index(1, 0).data(Qt::UserRole).isValid());
    EXPECT_FALSE(model.index(2, 0).data(Qt::UserRole).isValid());
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_FALSE(model.index(0, 0, model.index(0, 0)).isValid());

    // Newest first, the deleted icon's pick left out and a pick stored twice listed twice.
    EXPECT_EQ(childTexts(model, 1), (QStringList {"Blue", "Green", "Red", "Green"}));
    EXPECT_EQ(childTexts(model, 2), (QStringList {"Blue", "Green", "Red"}));
    const QModelIndex favourites = model.index(1, 0);
    const QModelIndex all = model.index(2, 0);
    // Each of these lies one past the end: four last used icons, three icons in all, a single
    // column.
    EXPECT_FALSE(model.index(4, 0, favourites).isValid());
    EXPECT_FALSE(model.index(3, 0, all).isValid());
    EXPECT_FALSE(model.index(0, 1, all).isValid());

    const QModelIndex red = model.index(2, 0, all);
    EXPECT_EQ(red.internalId(), quintptr(2));
    EXPECT_EQ(model.parent(red), all);
    EXPECT_EQ(red.data(Qt::UserRole), QVariant(1));
    EXPECT_EQ(iconCentre(red.data(Qt::DecorationRole)), kIconRed);
    EXPECT_FALSE(red.data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.rowCount(red), 0);
    const QModelIndex newest = model.index(0, 0, favourites);
    EXPECT_EQ(newest.internalId(), quintptr(1));
    EXPECT_EQ(newest.data(Qt::UserRole), QVariant(2));
    EXPECT_EQ(iconCentre(newest.data(Qt::DecorationRole)), kIconBlue);
    // Green has no picture: a null icon.
    EXPECT_EQ(iconCentre(model.index(1, 0, all).data(Qt::DecorationRole)), QColor());

    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Icons"));
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    // Without picks the heading stays, only empty, and the full list does not depend on the user.
    ZrFavIconListModel without(kIconUserWithout, GetDatabaseData(), nullptr);
    const auto otherContract = ZrTest::expectModelContract(&without);
    EXPECT_EQ(without.rowCount(without.index(1, 0)), 0);
    EXPECT_EQ(childTexts(without, 2), (QStringList {"Blue", "Green", "Red"}));
}

TEST_F(ZrIconPickersTest, FavouriteModelLetsDatabaseErrorsOut)
{
    // The procedure goes first, since Firebird does not drop a table that a procedure still
    // depends on.
    other(QStringLiteral("drop procedure add_user_fav_icon;\ndrop table sys_users_fav_icons;"));
    // The favourites are read in the constructor, so the error has to come out of it and not out
    // of a later call.
    EXPECT_THROW(ZrFavIconListModel(kIconUser, GetDatabaseData(), nullptr), ZrSqlException);
}

// Every case starts from the same stored picks and closes the window in its own way. Where an
// icon's id comes back, that icon must lead the recorded list; in the other cases the table must
// stay as it was.
TEST_F(ZrIconPickersTest, PickerStartsOnTheNewestFavouriteAndRecordsOnlyAcceptedIcons)
{
    struct Case
    {
        // Also becomes part of the screenshot's name, so it has to be usable as a file name.
        const char *what;
        int user;
        // The window's first current row and whether OK was enabled there.
        QString firstCurrent;
        bool okAtFirst;
        std::function<void(ZrFavIconListWin &)> action;
        QList<int> ids;
        QString recordedAfter;
    };
    // Picking an icon that is already recorded renews its date and adds no row: after Blue the
    // text is "2:1 99:1 3:2 1:1", with 2 in front and its count still 1.
    const QString untouched = QStringLiteral("99:1 2:1 3:2 1:1");
    // top is 1 for the last used icons and 2 for all icons; row counts within that branch.
    auto child = [](ZrFavIconListWin &w, int top, int row) {
        return w.model()->index(row, 0, w.model()->index(top, 0));
    };
    const Case cases[] = {
        {"no-favourites", kIconUserWithout, "Last used icons", false,
         [](ZrFavIconListWin &w) { w.stockToolButton(ZrBaseWindow::sbCancel)->click(); }, {}, "-"},
        {"newest-ok", kIconUser, "Blue", true,
         [](ZrFavIconListWin &w) { w.stockToolButton(ZrBaseWindow::sbOk)->click(); }, {2}, "2:1 99:1 3:2 1:1"},
        {"remove-icon", kIconUser, "Blue", true,
         [](ZrFavIconListWin &w) {
             // The first top row is the one top row that can be accepted with OK.
             w.view().setCurrentIndex(w.model()->index(0, 0));
             EXPECT_TRUE(w.stockToolButton(ZrBaseWindow::sbOk)->isEnabled());
             w.stockToolButton(ZrBaseWindow::sbOk)->click();
         },
         {-1}, untouched},
        {"double-click-all", kIconUser, "Blue", true,
         [child](ZrFavIconListWin &w) {
             // The row may lie below the visible part, and a click outside the viewport would miss
             // it. Row 2 of all icons is Red, id 1.
             w.view().scrollTo(child(w, 2, 2));
             const QRect cell = w.view().visualRect(child(w, 2, 2));
             // The view takes a double click on the row its press went to.
             QTest::mousePress(w.view().viewport(), Qt::LeftButton, {}, cell.center());
             QTest::mouseDClick(w.view().viewport(), Qt::LeftButton, {}, cell.center());
         },
         {1}, "1:1 99:1 2:1 3:2"},
        {"return", kIconUser, "Blue", true,
         [child](ZrFavIconListWin &w) {
             // Row 1 of all icons is Green, id 3. It has two stored picks, and the count stays at
             // 2 when it moves to the front.
             w.view().setCurrentIndex(child(w, 2, 1));
             QTest::keyClick(&w.view(), Qt::Key_Return);
         },
         {3}, "3:2 99:1 2:1 1:1"},
        // OK stays disabled on a heading; Return still closes the window as accepted, and the
        // heading gives 0, recorded nowhere.
        {"heading-return", kIconUser, "Blue", true,
         [](ZrFavIconListWin &w) {
             w.view().setCurrentIndex(w.model()->index(2, 0));
             EXPECT_FALSE(w.stockToolButton(ZrBaseWindow::sbOk)->isEnabled());
             QTest::keyClick(&w.view(), Qt::Key_Return);
         },
         {0}, untouched},
        {"close", kIconUser, "Blue", true, [](ZrFavIconListWin &w) { w.close(); }, {}, untouched},
        {"escape", kIconUser, "Blue", true, [](ZrFavIconListWin &w) { QTest::keyClick(&w, Qt::Key_Escape); }, {},
         untouched},
    };
    for (const Case &c : cases) {
        // The case before may have recorded a pick, so the table is reset.
        setFavourites();
        QString firstCurrent;
        // Starts as the opposite of the expected value, so the check below fails if the window was
        // never looked at.
        bool okAtFirst = !c.okAtFirst;
        const QByteArray shot = QByteArray("Colors/ZrFavIconListWin-") + c.what;
        // The action may run again on a window that is still open; by then the current row may
        // have moved, so the first state is taken only once.
        bool seen = false;
        const QList<int> ids = pick(c.user, [&](ZrFavIconListWin &window) {
            if (!seen) {
                seen = true;
                firstCurrent = window.view().currentIndex().data().toString();
                okAtFirst = window.stockToolButton(ZrBaseWindow::sbOk)->isEnabled();
                EXPECT_EQ(window.size(), QSize(305, 340)) << c.what;
                EXPECT_EQ(window.windowTitle(), QStringLiteral("Icon list")) << c.what;
                ZrBaseTest::screenshot(window, shot.constData());
            }
            c.action(window);
        });
        EXPECT_EQ(firstCurrent, c.firstCurrent) << c.what;
        EXPECT_EQ(okAtFirst, c.okAtFirst) << c.what;
        EXPECT_EQ(ids, c.ids) << c.what;
        EXPECT_EQ(recorded(c.user), c.recordedAfter) << c.what;
    }

    // The icon picked last leads the next window's last used icons.
    setFavourites();
    EXPECT_EQ(pick(kIconUser,
                   [child](ZrFavIconListWin &w) {
                       w.view().setCurrentIndex(child(w, 2, 2));
                       w.stockToolButton(ZrBaseWindow::sbOk)->click();
                   }),
              QList<int> {1});
    ZrFavIconListModel next(kIconUser, GetDatabaseData(), nullptr);
    // Red now has the newest date; Blue (March) and the two Green picks (February and 2023) follow
    // in their old order, and 99 is still left out.
    EXPECT_EQ(childTexts(next, 1), (QStringList {"Red", "Blue", "Green", "Green"}));
}

// One list is used for all cases, so it shows that picks are appended and earlier entries stay.
TEST_F(ZrIconPickersTest, ShowSelectIconsAppendsTheHostsPickOverItsWindow)
{
    using Show = void (*)(HWND, ZrListInterface<int> *);
    // Looked up by its plain name among the loaded libraries, the way a host would do it. The
    // compiler cannot check the cast, so the type above has to match the exported function.
    const auto show = reinterpret_cast<Show>(dlsym(RTLD_DEFAULT, "ShowSelectIcons"));
    ASSERT_NE(show, nullptr);
    QWidget host;
    host.resize(600, 500);
    host.show();
    const HWND handle = GetHWNDForWidget(&host);
    ASSERT_NE(handle, nullptr);

    // Created and deleted through the paired functions; the test owns the list for its whole life.
    ZrIntListInterface *list = ZrIntListInterfaceCreate();
    // A value that is no icon here; it must stay in front of whatever gets appended.
    list->append(42);
    struct Case
    {
        HWND parent;
        ZrBaseWindow::ZrStockButton button;
        QVector<int> after;
    };
    // The expected lists build on each other: OK appends the newest favourite, 2, Cancel appends
    // nothing, and OK without a parent appends 2 once more.
    const Case cases[] = {
        {handle, ZrBaseWindow::sbOk, {42, 2}},
        {handle, ZrBaseWindow::sbCancel, {42, 2}},
        {nullptr, ZrBaseWindow::sbOk, {42, 2, 2}},
    };
    for (const Case &c : cases) {
        bool seen = false;
        bool hostOwned = false;
        {
            // The inner block ends the driver before the results are checked and before the next
            // case sets up its own.
            ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
                [&](QWidget *modal) {
                    auto *window = qobject_cast<ZrFavIconListWin *>(modal);
                    if (!window || !window->view().currentIndex().isValid())
                        return false;
                    if (!seen) {
                        seen = true;
                        // A window opened over a native handle hangs below a ZrWinWidget, which in
                        // turn is a child of the host. With a null handle it has no parent at all.
                        auto *wrapper = qobject_cast<ZrWinWidget *>(window->parentWidget());
                        hostOwned = wrapper && wrapper->parentWidget() == &host;
                        EXPECT_EQ(window->parentWidget() == nullptr, c.parent == nullptr);
                    }
                    window->stockToolButton(c.button)->click();
                    return true;
                },
                QStringLiteral("the icon list showing its current row"))});
            show(c.parent, list);
        }
        EXPECT_TRUE(seen);
        EXPECT_EQ(hostOwned, c.parent != nullptr);
        EXPECT_EQ(list->getData(), c.after) << c.button;
    }
    ZrIntListInterfaceDelete(list);
    // Blue was accepted twice and still counts once, now as the newest pick.
    EXPECT_EQ(recorded(kIconUser), QStringLiteral("2:1 99:1 3:2 1:1"));
}

TEST_F(ZrIconPickersTest, ShowSelectIconsWithoutAListShowsNothing)
{
    using Show = void (*)(HWND, ZrListInterface<int> *);
    const auto show = reinterpret_cast<Show>(dlsym(RTLD_DEFAULT, "ShowSelectIcons"));
    ASSERT_NE(show, nullptr);
    // Starts before the call, so that the message is caught.
    ZrTest::LogCapture log("ZrBase", "ZrFavIconListWin.cpp");
    // No window is expected. Should one come up, this step closes it, so the test fails on the
    // notices below and does not hang.
    ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
        [](QWidget *modal) {
            auto *window = qobject_cast<ZrFavIconListWin *>(modal);
            if (!window || !window->view().currentIndex().isValid())
                return false;
            window->stockToolButton(ZrBaseWindow::sbOk)->click();
            return true;
        },
        QStringLiteral("the icon list showing its current row"))});
    show(nullptr, nullptr);
    // Nothing may have opened: the call has to give up before showing a window whose result it
    // could not hand over.
    EXPECT_TRUE(driver.notices.isEmpty());
    EXPECT_NE(log.find(QStringLiteral("No list")), -1) << qPrintable(log.lines().join('\n'));
}

TEST_F(ZrIconPickersTest, IconListShowsCaptionsAndPicturesAndTakesAnIdSet)
{
    ZrIconList list(*GetDatabaseData(), nullptr);
    // Connected before the list is shown, so that the first load cannot be missed.
    QSignalSpy loaded(&list, &ZrDataList::afterLoad);
    list.resize(300, 240);
    list.show();
    // wait() only sees signals that come after it is called, so a load that has already ended is
    // recognised by the count.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(30000));
    QAbstractItemModel *model = list.view().model();
    ASSERT_NE(model, nullptr);
    auto texts = [&] {
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString();
        return shown;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 3; }, 30000));
    EXPECT_EQ(model->columnCount(), 1);
    EXPECT_EQ(texts(), (QStringList {"Blue", "Green", "Red"}));
    EXPECT_EQ(iconCentre(model->index(2, 0).data(Qt::DecorationRole)), kIconRed);
    EXPECT_EQ(iconCentre(model->index(1, 0).data(Qt::DecorationRole)), QColor());
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_FALSE(list.windowIcon().isNull());

    // A preset value shows that a refused request returns false and also leaves the caller's
    // variable alone.
    QVariant value = QStringLiteral("kept");
    EXPECT_FALSE(list.data(value, model->index(0, 1), Qt::DisplayRole));
    EXPECT_FALSE(list.data(value, QModelIndex(), Qt::DisplayRole));
    EXPECT_FALSE(list.data(value, model->index(0, 0), Qt::ToolTipRole));
    EXPECT_EQ(value, QVariant(QStringLiteral("kept")));
    EXPECT_FALSE(list.headerData(value, 1, Qt::Horizontal, Qt::DisplayRole));
    EXPECT_FALSE(list.headerData(value, 0, Qt::Vertical, Qt::DisplayRole));
    EXPECT_FALSE(list.headerData(value, 0, Qt::Horizontal, Qt::ToolTipRole));

    QItemSelectionModel *selection = list.view().selectionModel();
    // Whatever was selected on loading has to go first, because Select only adds to the selection.
    selection->clearSelection();
    selection->select(model->index(0, 0), QItemSelectionModel::Select);
    selection->select(model->index(2, 0), QItemSelectionModel::Select);
    // Rows 0 and 2 are Blue and Red; the set holds their icon ids, not their row numbers.
    EXPECT_EQ(list.selectedIds(), (QSet<int> {2, 1}));
    ZrBaseTest::screenshot(list, "Colors/ZrIconList");

    struct Case
    {
        QSet<int> ids;
        QStringList shown;
    };
    // An unknown id gives an empty list, whereas an empty set lifts the restriction and shows all
    // icons again.
    const Case cases[] = {
        {{1, 3}, {"Green", "Red"}},
        {{99}, {}},
        {{}, {"Blue", "Green", "Red"}},
    };
    for (const Case &c : cases) {
        // Cleared before the ids are set, so a load that ends within the call still counts.
        loaded.clear();
        list.setIds(c.ids);
        ASSERT_TRUE(loaded.count() > 0 || loaded.wait(30000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return texts() == c.shown; }, 30000)) << texts().join(',').toStdString();
    }
    // The id set holds while the user searches.
    list.setIds({1, 2});
    loaded.clear();
    // Both Green and Red contain an "r", but Green (3) is not in the set {1, 2}, so only Red may
    // be left.
    list.setSearchString(QStringLiteral("r"));
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(30000));
    // The counted signal may still belong to the load started by setIds(), so the texts are polled
    // until the search has taken effect.
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts() == QStringList {"Red"}; }, 30000)) << texts().join(',').toStdString();
}
