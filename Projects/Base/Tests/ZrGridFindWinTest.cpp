/*
 * Tests ZrGridFindWin, a bar with a search field, options, filter buttons and a row count, and
 * ZrGridDebugWin, which shows three statements with their values. The tests reach into the bar
 * through its layout and child widgets and follow its signals with a Recorder or a QSignalSpy.
 * Changes of the search text are announced after a delay, and withheld signals are queued on
 * release, so those tests have to let events run. The fixture with a database is needed just for
 * the setting that stores whether the row count is shown.
 */
#include "ZrBaseTestSupport.h"

#include "ZrAction.h"
#include "ZrComboBox.h"
#include "ZrGridDebugWin.h"
#include "ZrGridFindWin.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrListWidget.h"
#include "ZrSettings.h"
#include "ZrSettingsFiles.h"
#include "ZrSqlConnections.h"
#include "ZrTestDatabase.h"
#include "ZrTextEdit.h"
#include "ZrToolButton.h"
#include "ZrTreeView.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Finds the action by its exact text, so renaming a menu entry in the bar makes this return null.
// The first match among the bar's children is taken.
QAction *menuAction(ZrGridFindWin &bar, const QString &text)
{
    for (QAction *action : bar.findChildren<QAction *>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The label is known by its prefix, which stays the same whatever number follows. It works as long
// as no other label in the bar starts with "Rows:".
ZrLabel *rowsLabel(ZrGridFindWin &bar)
{
    for (ZrLabel *label : bar.findChildren<ZrLabel *>())
        if (label->text().startsWith(QStringLiteral("Rows:")))
            return label;
    return nullptr;
}

// Gives null if the bar has no layout or one of another kind.
QHBoxLayout *barLayout(ZrGridFindWin &bar) { return qobject_cast<QHBoxLayout *>(bar.layout()); }

// Records every outgoing signal of the bar by name, in order.
struct Recorder
{
    // The lambdas hold a pointer to this recorder, so it must stay where it was built; a copy
    // would not receive anything.
    explicit Recorder(ZrGridFindWin &bar)
    {
        QObject::connect(&bar, &ZrGridFindWin::returnPressed, [this] { names << QStringLiteral("returnPressed"); });
        QObject::connect(&bar, &ZrGridFindWin::changed, [this] { names << QStringLiteral("changed"); });
        QObject::connect(&bar, &ZrGridFindWin::filterClicked, [this] { names << QStringLiteral("filterClicked"); });
        QObject::connect(&bar, &ZrGridFindWin::resetFilterClicked,
                         [this] { names << QStringLiteral("resetFilterClicked"); });
        QObject::connect(&bar, &ZrGridFindWin::previous, [this] { names << QStringLiteral("previous"); });
        QObject::connect(&bar, &ZrGridFindWin::next, [this] { names << QStringLiteral("next"); });
        // The value is written into the entry, so a test can tell which of several limits was
        // delivered.
        QObject::connect(&bar, &ZrGridFindWin::rowLimitChanged, [this](ZrGridBuffer::RowLimit value) {
            names << QStringLiteral("rowLimitChanged %1").arg(int(value));
        });
    }
    QStringList names;
};

} // namespace

TEST(ZrGridFindWin, LayoutOrderAndWhereAddedWidgetsGo)
{
    ZrBaseTest::application();
    ZrGridFindWin bar(nullptr);
    QHBoxLayout *layout = barLayout(bar);
    ASSERT_NE(layout, nullptr);
    // The numbers below rest on these eleven items: 1 is the search field, 5 and 6 the filter
    // buttons, 8 the spacer and 9 the row count.
    ASSERT_EQ(layout->count(), 11);
    EXPECT_EQ(layout->itemAt(1)->widget(), &bar.edit());
    EXPECT_EQ(layout->itemAt(5)->widget(), &bar.filterButton());
    EXPECT_EQ(layout->itemAt(6)->widget(), &bar.filterResetButton());
    EXPECT_NE(layout->itemAt(8)->spacerItem(), nullptr);
    EXPECT_EQ(layout->itemAt(9)->widget(), rowsLabel(bar));

    // Added widgets line up behind the row-limit button, in their order.
    auto *first = new QWidget(&bar);
    auto *second = new QWidget(&bar);
    bar.addWidget(first);
    bar.addWidget(second);
    // The insert position starts where the spacer stood and moves on with each widget: 8, then 9,
    // with the spacer pushed to 10.
    EXPECT_EQ(bar.indexOfWidget(first), 8);
    EXPECT_EQ(bar.indexOfWidget(second), 9);
    EXPECT_NE(layout->itemAt(10)->spacerItem(), nullptr);

    // An index past the insert position is clamped to it; behind a widget; before a widget.
    auto *clamped = new QWidget(&bar);
    bar.insertWidget(100, clamped);
    EXPECT_EQ(bar.indexOfWidget(clamped), 10);
    auto *afterLabel = new QWidget(&bar);
    bar.insertWidget(layout->itemAt(0)->widget(), afterLabel);
    EXPECT_EQ(bar.indexOfWidget(afterLabel), 1);
    auto *beforeFilter = new QWidget(&bar);
    bar.insertWidgetBefore(&bar.filterButton(), beforeFilter);
    // Earlier insertions have shifted the items, so neighbours are compared instead of fixed
    // numbers.
    EXPECT_EQ(bar.indexOfWidget(beforeFilter) + 1, bar.indexOfWidget(&bar.filterButton()));

    // A stock widget: its action is the button's default action; inserting by action.
    ZrAction *refresh = bar.addStockWidget(ZrBaseWindow::sbRefresh);
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->text(), QStringLiteral("Refresh"));
    EXPECT_FALSE(refresh->icon().isNull());
    ZrToolButton *refreshButton = bar.actionButton(refresh);
    ASSERT_NE(refreshButton, nullptr);
    EXPECT_EQ(refreshButton->size(), QSize(25, 25));
    EXPECT_TRUE(bar.addStockWidget(ZrBaseWindow::sbOpen)->icon().isNull());
    auto *behindRefresh = new QWidget(&bar);
    // The cast names the overload that takes an action. The position is then that of the button
    // showing the action.
    bar.insertWidget(static_cast<QAction *>(refresh), behindRefresh);
    EXPECT_EQ(bar.indexOfWidget(behindRefresh), bar.indexOfWidget(refreshButton) + 1);
    auto *beforeRefresh = new QWidget(&bar);
    bar.insertWidgetBefore(static_cast<QAction *>(refresh), beforeRefresh);
    EXPECT_EQ(bar.indexOfWidget(beforeRefresh) + 1, bar.indexOfWidget(refreshButton));
    // An action that no button of the bar shows has no button to return.
    EXPECT_EQ(bar.actionButton(new QAction(&bar)), nullptr);

    // A widget outside the layout: "before" it is the end, "after" it is the front.
    QWidget stranger;
    auto *atEnd = new QWidget(&bar);
    bar.insertWidgetBefore(&stranger, atEnd);
    EXPECT_EQ(bar.indexOfWidget(atEnd), layout->count() - 1);
    auto *atFront = new QWidget(&bar);
    bar.insertWidget(&stranger, atFront);
    EXPECT_EQ(bar.indexOfWidget(atFront), 0);
}

// A taken button leaves the layout but stays a child of the bar, so the bar still deletes it.
TEST(ZrGridFindWin, TakenButtonLeavesTheInsertPositionWhereItWas)
{
    ZrBaseTest::application();
    ZrGridFindWin bar(nullptr);
    ZrToolButton *clear = bar.takeButton(ZrGridFindWin::ClearButton);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->parent(), &bar);
    EXPECT_EQ(bar.indexOfWidget(clear), -1);
    // 9 is none of the bar's buttons and gives null.
    EXPECT_EQ(bar.takeButton(static_cast<ZrGridFindWin::FindButtons>(9)), nullptr);

    auto *added = new QWidget(&bar);
    bar.addWidget(added);
    // Without the clear button the spacer moves from 8 to 7, but the insert position is still 8.
    // The new widget therefore stands behind the spacer, not before it as in the full bar.
    EXPECT_EQ(bar.indexOfWidget(added), 8);
    EXPECT_NE(barLayout(bar)->itemAt(7)->spacerItem(), nullptr);
}

TEST(ZrGridFindWin, OptionsByTheirData)
{
    ZrBaseTest::application();
    ZrGridFindWin bar(nullptr);
    // -1 means that there are no options. The first option added becomes the current one without a
    // call of selectOption().
    EXPECT_EQ(bar.optionData(), QVariant(-1));
    bar.addOption(QStringLiteral("All"), QStringLiteral("all"));
    bar.addOption(QStringLiteral("Name"), QStringLiteral("name"));
    bar.addOption(QStringLiteral("Number"), 7);
    EXPECT_EQ(bar.optionData(), QVariant(QStringLiteral("all")));
    bar.selectOption(7);
    EXPECT_EQ(bar.optionData(), QVariant(7));
    // Text data is compared with its case, so "NAME" matches nothing and the selection stays at 7.
    bar.selectOption(QStringLiteral("NAME"));
    EXPECT_EQ(bar.optionData(), QVariant(7));
    bar.selectOption(QStringLiteral("name"));
    EXPECT_EQ(bar.optionData(), QVariant(QStringLiteral("name")));
    bar.clearOptions();
    EXPECT_EQ(bar.optionData(), QVariant(-1));
}

// Dots are set from the right after every three digits: 999 has none, 1234567 becomes 1.234.567.
TEST(ZrGridFindWin, RowCountInGroupsOfThree)
{
    ZrBaseTest::application();
    ZrGridFindWin bar(nullptr);
    const struct
    {
        int count;
        const char *shown;
    } cases[] = {{0, "Rows: 0"}, {999, "Rows: 999"}, {1000, "Rows: 1.000"}, {123456, "Rows: 123.456"},
                 {1234567, "Rows: 1.234.567"}};
    for (const auto &c : cases) {
        bar.updateAmountOfRows(c.count);
        ASSERT_NE(rowsLabel(bar), nullptr) << c.count;
        EXPECT_EQ(rowsLabel(bar)->text(), QLatin1String(c.shown)) << c.count;
    }
}

TEST(ZrGridFindWin, TypingReturnAndArrowKeysAndTheBuddy)
{
    ZrBaseTest::application();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new ZrGridFindWin(&window);
    auto *view = new ZrTreeView(&window);
    QStandardItemModel model(5, 1);
    view->setModel(&model);
    // Starting in the middle of the five rows leaves room to move both ways.
    view->setCurrentIndex(model.index(2, 0));
    layout->addWidget(bar);
    layout->addWidget(view);
    bar->setBuddy(view);
    window.show();
    // Key events are sent once the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));

    Recorder recorder(*bar);
    QSignalSpy changed(bar, &ZrGridFindWin::changed);
    QTest::keyClicks(&bar->edit(), QStringLiteral("abc"));
    // Three characters typed quickly give one changed signal, sent after the delay, so the test
    // has to wait for it.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(recorder.names, QStringList {QStringLiteral("changed")});
    recorder.names.clear();

    QTest::keyClick(&bar->edit(), Qt::Key_Return);
    QTest::keyClick(&bar->edit(), Qt::Key_Down);
    QTest::keyClick(&bar->edit(), Qt::Key_Down);
    QTest::keyClick(&bar->edit(), Qt::Key_Up);
    EXPECT_EQ(recorder.names, (QStringList {QStringLiteral("returnPressed"), QStringLiteral("next"),
                                            QStringLiteral("next"), QStringLiteral("previous")}));
    // From row 2, two steps down and one up end at 3. The bar moves the buddy's current row and
    // still emits next and previous.
    EXPECT_EQ(view->currentIndex().row(), 3);
    EXPECT_EQ(bar->searchText(), QStringLiteral("abc"));

    // The clear button empties the field; that edit is announced after its delay too.
    bar->takeButton(ZrGridFindWin::ClearButton)->click();
    EXPECT_TRUE(bar->isSearchTextEmpty());
}

TEST(ZrGridFindWin, WithheldSignalsComeOnceEachQueuedWhenReleased)
{
    ZrBaseTest::application();
    ZrGridFindWin bar(nullptr);
    // Disabled beforehand to check that releasing the signals restores the earlier state instead
    // of enabling the button.
    bar.filterResetButton().setEnabled(false);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, 10000));
    Recorder recorder(bar);

    bar.setWithholdSignals(true);
    EXPECT_TRUE(bar.edit().isEnabled());
    EXPECT_FALSE(bar.filterButton().isEnabled());
    EXPECT_FALSE(bar.findChild<ZrComboBox *>()->isEnabled());

    // The field's own signal is not withheld. Waiting for it makes sure that the delayed edit has
    // happened before the next key is sent.
    QSignalSpy delayed(&bar.edit(), SIGNAL(delayedEditFinished()));
    // Two rounds produce two edits and two returns, of which the bar must later announce one each.
    for (const char *text : {"x", "y"}) {
        QTest::keyClicks(&bar.edit(), QLatin1String(text));
        ASSERT_TRUE(delayed.wait(5000)) << text;
        QTest::keyClick(&bar.edit(), Qt::Key_Return);
    }
    QAction *noLimit = menuAction(bar, QStringLiteral("No row limit"));
    QAction *setLimit = menuAction(bar, QStringLiteral("Set row limit"));
    ASSERT_TRUE(noLimit && setLimit);
    // Two choices in a row: just the last one, the limit from the settings, may be delivered.
    noLimit->trigger();
    setLimit->trigger();
    QTest::keyClick(&bar.edit(), Qt::Key_Down);
    // Up and Down go out at once; the rest waits.
    EXPECT_EQ(recorder.names, QStringList {QStringLiteral("next")});
    recorder.names.clear();

    bar.setWithholdSignals(false);
    // Nothing may arrive from inside the call, so the receivers run when the event loop gets to
    // them.
    EXPECT_TRUE(recorder.names.isEmpty());
    EXPECT_TRUE(bar.filterButton().isEnabled());
    EXPECT_FALSE(bar.filterResetButton().isEnabled());
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return recorder.names.size() >= 3; }, 10000));
    // Another pass over the events gives a surplus signal the chance to show up; the wait above
    // stops as soon as three have come. The order is fixed on release and not that of the input.
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.names, (QStringList {QStringLiteral("rowLimitChanged %1").arg(int(ZrGridBuffer::SettingsRowLimit)),
                                            QStringLiteral("returnPressed"), QStringLiteral("changed")}));

    // Without withholding the group announces at once.
    recorder.names.clear();
    noLimit->trigger();
    EXPECT_EQ(recorder.names,
              QStringList {QStringLiteral("rowLimitChanged %1").arg(int(ZrGridBuffer::NoRowLimit))});
}

TEST(ZrGridFindWin, InvisibleHelpActionHidesTheHelpButtonAtTheFirstShow)
{
    ZrBaseTest::application();
    ZrGridFindWin bar(nullptr);
    QAction help(QStringLiteral("Help"), nullptr);
    help.setVisible(false);
    // Set before the first show, because that is when the button takes over the action's
    // visibility.
    bar.setHelpAction(&help);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, 10000));
    ZrToolButton *button = bar.actionButton(&help);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
    // Without a setting name the row count starts hidden.
    EXPECT_FALSE(rowsLabel(bar)->isVisible());
    // The menu entry works without a setting name too and shows the label at once.
    menuAction(bar, QStringLiteral("Show row count"))->trigger();
    EXPECT_TRUE(rowsLabel(bar)->isVisible());
}

namespace {

// Adds what the settings need: a workstation entry with this machine's host id, written before
// connectData(), and the setting under the name that the test and the bar share.
class ZrGridFindWinSettings : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        ZrBaseTest::DatabaseTest::SetUp();
        other(QStringLiteral("insert into sys_workstations(id, name, hostid) values (7, 'here', %1);")
                  .arg(ZrTest::sqlLiteral(GetHostId(true))));
        connectData();
        ZrSettings::instance()->useSetting(QStringLiteral("grid.test.showrows"), ZrSettings::User, false, QString());
    }
};

} // namespace

TEST_F(ZrGridFindWinSettings, ShowRowsSettingRestoredAtFirstShowAndWrittenOnToggle)
{
    // Written before the bar exists. Without a setting the row count starts hidden, so a visible
    // label below can only come from this value.
    ZrSettings::instance()->writeBool(QStringLiteral("grid.test.showrows"), true);
    ZrSettings::instance()->setCache(false);

    ZrGridFindWin bar(nullptr);
    // The name has to be known before the first show, as the stored value is applied then.
    bar.setShowRowsSetting(QStringLiteral("grid.test.showrows"));
    EXPECT_EQ(bar.showRowSettings(), QStringLiteral("grid.test.showrows"));
    bar.addOption(QStringLiteral("All columns"), 0);
    bar.addStockWidget(ZrBaseWindow::sbRefresh);
    bar.updateAmountOfRows(1234567);
    bar.setSearchText(QStringLiteral("Miller"));
    // The bar is made wide enough for its filled content in the screenshot and keeps its own
    // height.
    bar.resize(1000, bar.sizeHint().height());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar, 10000));
    QAction *showRows = menuAction(bar, QStringLiteral("Show row count"));
    ASSERT_NE(showRows, nullptr);
    EXPECT_TRUE(showRows->isChecked());
    EXPECT_TRUE(rowsLabel(bar)->isVisible());
    ZrBaseTest::screenshot(bar, "Grid/findbar");

    // Unchecking the entry hides the label and writes the setting in the same step, so it can be
    // read back right away.
    showRows->trigger();
    EXPECT_FALSE(rowsLabel(bar)->isVisible());
    EXPECT_FALSE(ZrSettings::instance()->readBool(QStringLiteral("grid.test.showrows")));
}

TEST(ZrGridDebugWin, ShowsTheThreeStatementsWithTheirValues)
{
    ZrBaseTest::application();
    ZrGridDebugWin window(nullptr);
    window.setId(QStringLiteral("select id from person where name like ?"), {QStringLiteral("Mi%")});
    window.setChild(QStringLiteral("select id from person where id_parent = ?"), {});
    window.setData(QStringLiteral("select id, name from person where id in (?, ?)"), {3, 4});
    // The second call replaces text and values of the first: the list holds 5 and six, not four
    // entries.
    window.setData(QStringLiteral("select id, name from person where id in (?, ?)"), {5, QStringLiteral("six")});

    const QList<QGroupBox *> groups = window.findChildren<QGroupBox *>();
    QStringList titles;
    for (QGroupBox *group : groups)
        titles << group->title();
    EXPECT_EQ(titles, (QStringList {QStringLiteral("Id-Statement"), QStringLiteral("Child-Statement"),
                                    QStringLiteral("Data-Statement")}));
    // The size is asserted before groups is indexed. The titles above fix the order: 0 is the
    // Id-Statement, 1 the Child-Statement, 2 the Data-Statement.
    ASSERT_EQ(groups.size(), 3);
    ZrListWidget *dataValues = groups[2]->findChild<ZrListWidget *>();
    ASSERT_NE(dataValues, nullptr);
    ASSERT_EQ(dataValues->count(), 2);
    EXPECT_EQ(dataValues->item(0)->text(), QStringLiteral("5"));
    EXPECT_EQ(dataValues->item(1)->text(), QStringLiteral("six"));
    EXPECT_EQ(groups[0]->findChild<ZrTextEdit *>()->toPlainText(),
              QStringLiteral("select id from person where name like ?"));
    // A statement without values keeps its list, which is just empty.
    EXPECT_EQ(groups[1]->findChild<ZrListWidget *>()->count(), 0);

    window.resize(700, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    ZrBaseTest::screenshot(window, "Grid/debugwindow");
}
