/*
 * Tests the views that edit company-wide values: the average wage, the business year and the
 * contribution margins, and the check that asks for values an update could not carry over. The
 * first tests build views and a model from plain records and read the edited records back. The
 * later ones use a database, since column layouts and pending old values live there; a scripted
 * driver answers the modal windows and counts them. It must be in place before the call that opens
 * a window.
 */
#include "ZrBaseTestSupport.h"

#include "ZrAverageWageView.h"
#include "ZrBusinessYearView.h"
#include "ZrComboBox.h"
#include "ZrContributionMarginModel.h"
#include "ZrContributionMarginView.h"
#include "ZrContributionMarginWin.h"
#include "ZrDropSysSpecificationCheck.h"
#include "ZrHeaderView.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrPriceTimeWidget.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrTreeView.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDate>
#include <QLocale>
#include <QPointer>
#include <QStandardItemModel>
#include <QTest>

namespace {

// All records are EUR per hour, so a test can tell whether a view changed the currency or unit
// along with the price.
ZrAverageWage marginRecord(int id, double price, const QString &comment = QString())
{
    ZrAverageWage record;
    record.setId(id);
    record.setPriceValue(price);
    record.setCurrency(QStringLiteral("EUR"));
    record.setTimeUnit(ZrTimeUnit::Hour);
    record.setComment(comment);
    return record;
}

// The caption of the last window the driver answered; empty when none came.
QString lastCaption(const ZrTest::ModalDriver &driver)
{
    return driver.notices.isEmpty() ? QString() : driver.notices.last().caption;
}

// The year, month and day lists of a business year view, told apart by their items.
struct YearLists
{
    ZrComboBox *year = nullptr;
    ZrComboBox *month = nullptr;
    ZrComboBox *day = nullptr;
};

// A list whose first text is not a number holds the month names. A numeric list is the day list if
// it has 28 to 31 entries and starts with the value 1; what remains is the year list. A year list
// starting at 0 has some two thousand entries and one around the current year a handful, so
// neither passes for days.
YearLists yearLists(QWidget &view)
{
    YearLists lists;
    for (ZrComboBox *list : view.findChildren<ZrComboBox *>()) {
        bool number = false;
        list->itemText(0).toInt(&number);
        if (!number)
            lists.month = list;
        else if (list->count() >= 28 && list->count() <= 31 && list->itemData(0).toInt() == 1)
            lists.day = list;
        else
            lists.year = list;
    }
    return lists;
}

} // namespace

TEST(ZrGlobalValueViewsTest, AverageWageViewTakesValueAndCommentOnly)
{
    ZrBaseTest::application();
    ZrAverageWage wage = marginRecord(2, 37.5, QStringLiteral("old"));
    ZrAverageWageView view(wage, nullptr);
    view.show();
    auto *priceWidget = view.findChild<ZrPriceTimeWidget *>();
    auto *comment = view.findChild<ZrLineEdit *>();
    ASSERT_TRUE(priceWidget && comment);
    EXPECT_EQ(priceWidget->getPriceTime().getPriceValue(), 37.5);
    EXPECT_EQ(comment->text(), QStringLiteral("old"));

    // Currency and unit differ from the record on purpose. The result must take the 12.0 and keep
    // the record's own EUR, Hour and id 2, whatever the price widget shows.
    ZrPriceTime shown;
    shown.setPriceValue(12.0);
    shown.setCurrency(QStringLiteral("USD"));
    shown.setTimeUnit(ZrTimeUnit::Minute);
    priceWidget->setPriceTime(shown);
    // One character over the limit: the field cuts the text to 80, and the record gets the cut
    // text.
    comment->setText(QString(81, QLatin1Char('c')));
    EXPECT_EQ(comment->text().size(), 80);
    ZrBaseTest::screenshot(view, "Admin/ZrAverageWageView");

    const ZrAverageWage result = view.getAverageWage();
    EXPECT_EQ(result.getPriceValue(), 12.0);
    EXPECT_EQ(result.getComment(), QString(80, QLatin1Char('c')));
    EXPECT_EQ(result.getCurrency(), QStringLiteral("EUR"));
    EXPECT_EQ(result.getTimeUnit(), ZrTimeUnit::Hour);
    EXPECT_EQ(result.getId(), 2);

    view.setReadOnly(true);
    EXPECT_FALSE(view.isEnabled());
}

TEST(ZrGlobalValueViewsTest, BusinessYearListsAndMonthChange)
{
    ZrBaseTest::application();
    const int now = QDate::currentDate().year();
    // The list runs from the earlier of the record's year and the current year to one past the
    // later of them. A record two years back gives four entries, from now - 2 to now + 1; one four
    // years ahead gives six, from now to now + 5.
    const struct
    {
        int year;
        int first;
        int last;
        bool current;
    } cases[] = {
        {now - 2, now - 2, now + 1, true},
        {now + 4, now, now + 5, true},
        {now, now, now + 1, true},
        // Year 0 is an entry of its own list and so becomes current.
        {0, 0, now + 1, true},
    };
    for (const auto &c : cases) {
        ZrBusinessYear year;
        year.setBusinessYear(c.year);
        year.setChangeMonth(4);
        year.setChangeDay(1);
        ZrBusinessYearView view(year, nullptr);
        const YearLists lists = yearLists(view);
        ASSERT_TRUE(lists.year && lists.month && lists.day) << c.year;
        EXPECT_EQ(lists.year->itemData(0).toInt(), c.first) << c.year;
        EXPECT_EQ(lists.year->itemData(lists.year->count() - 1).toInt(), c.last) << c.year;
        EXPECT_EQ(lists.year->count(), c.last - c.first + 1) << c.year;
        EXPECT_EQ(lists.year->currentIndex(), c.current ? lists.year->findData(c.year) : -1) << c.year;
        EXPECT_EQ(view.getBusinessYear().getBusinessYearInteger(), c.year);
        // The change month is April in all cases, hence 30 days.
        EXPECT_EQ(lists.day->count(), 30);
    }

    ZrBusinessYear year;
    year.setBusinessYear(now);
    year.setChangeMonth(3);
    // The 31st is chosen because the change to February further down removes it from the list.
    year.setChangeDay(31);
    ZrBusinessYearView view(year, nullptr);
    view.show();
    const YearLists lists = yearLists(view);
    ASSERT_TRUE(lists.year && lists.month && lists.day);
    EXPECT_EQ(lists.month->currentData().toInt(), 3);
    EXPECT_EQ(lists.month->currentText(), QLocale::system().monthName(3));
    EXPECT_EQ(lists.day->currentData().toInt(), 31);
    // The three lists line up, none is narrower than its entries need, and none is cut by its group.
    EXPECT_TRUE(ZrBaseTest::waitFor([&] {
        return lists.year->width() == lists.month->width() && lists.day->width() == lists.month->width();
    })) << lists.year->width() << " " << lists.month->width() << " " << lists.day->width();
    // Each rectangle is compared in the coordinates of the widget that would clip it: the list
    // mapped into its parent, and the parent's geometry in the view. The second comparison holds
    // only while that parent is a direct child of the view.
    for (ZrComboBox *list : {lists.year, lists.month, lists.day}) {
        EXPECT_GE(list->width(), list->minimumSizeHint().width()) << list->currentText().toStdString();
        const QRect shown(list->mapTo(list->parentWidget(), QPoint()), list->size());
        EXPECT_TRUE(list->parentWidget()->contentsRect().contains(shown)) << list->currentText().toStdString();
        EXPECT_TRUE(view.rect().contains(list->parentWidget()->geometry())) << list->currentText().toStdString();
    }
    ZrBaseTest::screenshot(view, "Admin/ZrBusinessYearView");

    // Index 1 is February. The day list shrinks to 28 entries, in a leap year too, and since the
    // 31st is no longer there the selection falls back to the first.
    lists.month->setCurrentIndex(1);
    EXPECT_EQ(lists.day->count(), 28);
    EXPECT_EQ(lists.day->currentData().toInt(), 1);
    EXPECT_EQ(view.getBusinessYear().getChangeDayMonth(), QStringLiteral("01.02"));

    // Index 9 is the 10th. The year is changed after it to show that this leaves day and month
    // alone.
    lists.day->setCurrentIndex(9);
    lists.year->setCurrentIndex(lists.year->findData(now + 1));
    EXPECT_EQ(view.getBusinessYear().getChangeDayMonth(), QStringLiteral("10.02"));
    EXPECT_EQ(view.getBusinessYear().getBusinessYearString(), QString::number(now + 1));

    view.setReadOnly(true);
    EXPECT_FALSE(view.isEnabled());
}

TEST(ZrGlobalValueViewsTest, ContributionMarginModelCells)
{
    ZrBaseTest::application();
    ZrContributionMarginModel model;
    // Attached while the model is empty, so it also watches the change to three rows; in this mode
    // a breach of the model rules ends the program.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 5);

    model.setAverageWages(
        {marginRecord(1, 12.5, QStringLiteral("a")), marginRecord(2, 16.15), marginRecord(3, 1234.5)});
    ASSERT_EQ(model.rowCount(), 3);
    // The table is flat: a valid index used as parent has neither rows nor columns, or a tree view
    // would take the cells for branches.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
    // The first column counts rows from 1, so row 2 reads "Contribution margin 3". Prices follow
    // the locale with two decimals, and for that reason the expected text is built with QLocale
    // too. Roles other than display give an invalid value.
    const struct
    {
        int row;
        int column;
        int role;
        QVariant expected;
    } cases[] = {
        {0, 0, Qt::DisplayRole, QStringLiteral("Contribution margin 1")},
        {2, 0, Qt::DisplayRole, QStringLiteral("Contribution margin 3")},
        {0, 1, Qt::DisplayRole, QLocale().toString(12.5, 'f', 2)},
        {2, 1, Qt::DisplayRole, QLocale().toString(1234.5, 'f', 2)},
        {0, 2, Qt::DisplayRole, QStringLiteral("EUR")},
        {0, 3, Qt::DisplayRole, QStringLiteral("Hour")},
        {0, 4, Qt::DisplayRole, QStringLiteral("a")},
        {0, 0, Qt::EditRole, QVariant()},
        {0, 0, Qt::ToolTipRole, QVariant()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(model.data(model.index(c.row, c.column), c.role), c.expected)
            << c.row << "," << c.column;
    // index() already refuses positions outside the model, so the bounds check inside data() can
    // be reached only with indexes made by another model.
    EXPECT_FALSE(model.index(3, 0).isValid());
    EXPECT_FALSE(model.index(0, 5).isValid());
    // Valid indexes of a larger table, beyond this model's rows and columns.
    QStandardItemModel larger(4, 6);
    EXPECT_EQ(model.data(larger.index(3, 0)), QVariant());
    EXPECT_EQ(model.data(larger.index(0, 5)), QVariant());
    EXPECT_EQ(model.headerData(3, Qt::Horizontal), QStringLiteral("Time unit"));
    EXPECT_EQ(model.headerData(0, Qt::Vertical), QVariant());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole), QVariant());
}

namespace {

class ZrGlobalValueDatabaseViewsTest : public ZrBaseTest::SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        if (HasFatalFailure())
            return;
        // Gives the database the currency that the records of marginRecord() carry.
        other(QStringLiteral(
            "insert into sys_currency (id, currency, isactive) values (1, 'EUR', 'T');"));
    }

    // Appends the closing semicolon itself, so callers pass the query without one.
    QString value(const QString &sql) { return m_databases.value(sql + QLatin1Char(';')); }

    // The number of recorded changes of a setting, as text. Comparing it before and after a step
    // shows whether the step wrote the setting.
    QString settingChanges(const char *name)
    {
        return value(QStringLiteral("select count(*) from sys_setting_changes where name = '%1'")
                         .arg(QLatin1String(name)));
    }
};

} // namespace

TEST_F(ZrGlobalValueDatabaseViewsTest, ContributionMarginViewEditsAndKeepsColumns)
{
    const QList<ZrAverageWage> margins = {marginRecord(1, 10), marginRecord(2, 20), marginRecord(3, 30)};
    {
        // Lives in a block of its own, so that it is gone before the stored state is read and a
        // second view is built from it.
        ZrContributionMarginView view(margins, nullptr);
        view.resize(520, 200);
        view.show();
        auto *tree = view.findChild<ZrTreeView *>();
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->model()->rowCount(), 3);
        ZrBaseTest::screenshot(view, "Admin/ZrContributionMarginView");

        // Accepting replaces the one row, cancelling keeps everything.
        {
            ZrTest::ModalDriver answer("Admin/ZrContributionMarginWin", {},
                                           [](QWidget *window) {
                                               window->findChild<ZrLineEdit *>()->setText(
                                                   QStringLiteral("edited"));
                                           });
            // Returns after the driver has closed the window, so the results can be checked at
            // once. Row 1 appears as number 2 in the caption.
            view.openWindow(tree->model()->index(1, 0));
            EXPECT_EQ(answer.notices.size(), 1);
            EXPECT_EQ(lastCaption(answer), QStringLiteral("Edit contribution margin 2"));
        }
        // The edit must show up in the list handed out and in the model behind the tree, and must
        // leave the neighbouring row alone.
        EXPECT_EQ(view.get().at(1).getComment(), QStringLiteral("edited"));
        EXPECT_EQ(view.get().at(0).getComment(), QString());
        EXPECT_EQ(tree->model()->index(1, 4).data().toString(), QStringLiteral("edited"));
        {
            ZrTest::ModalDriver answer("Admin/ZrContributionMarginWin-cancel", {"Cancel"},
                                           [](QWidget *window) {
                                               window->findChild<ZrLineEdit *>()->setText(
                                                   QStringLiteral("dropped"));
                                           });
            view.openWindow(tree->model()->index(0, 0));
            EXPECT_EQ(answer.notices.size(), 1);
        }
        EXPECT_EQ(view.get().at(0).getComment(), QString());

        // The action with no current row opens the first.
        tree->setCurrentIndex(QModelIndex());
        {
            ZrTest::ModalDriver answer("Admin/ZrContributionMarginWin-first", {"Cancel"});
            // With the current index cleared, the caption with number 1 proves that the first row
            // was taken.
            view.findChild<QAction *>()->trigger();
            EXPECT_EQ(answer.notices.size(), 1);
            EXPECT_EQ(lastCaption(answer), QStringLiteral("Edit contribution margin 1"));
        }

        // Read-only: the action is off and a double click opens nothing.
        view.setReadOnly(true);
        EXPECT_FALSE(view.findChild<QAction *>()->isEnabled());
        {
            ZrTest::ModalDriver answer("Admin/ZrContributionMarginWin-none", {"Cancel"});
            view.openWindow(tree->model()->index(0, 0));
            // Gives a window that opens late the time to appear; without the wait a count of 0
            // would prove little.
            QTest::qWait(200);
            EXPECT_EQ(answer.notices.size(), 0);
        }
        // Showing the view and editing rows must not count as a change of the columns.
        EXPECT_EQ(settingChanges("mdm.contributionMargin.columnSettings"), QStringLiteral("0"));

        // Moving a column writes the state.
        tree->headerView()->moveSection(4, 0);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return settingChanges("mdm.contributionMargin.columnSettings")
                    != QStringLiteral("0");
            },
            10000));
    }
    const QString stored = value(
        QStringLiteral("select count(*) from sys_setting_values v join sys_setting_names n "
                       "on n.id = v.id_setting_name where n.name = "
                       "'mdm.contributionMargin.columnSettings' and v.value_binary is not null"));
    EXPECT_EQ(stored, QStringLiteral("1"));
    // Kept to show that building the second view adds no further change.
    const QString changes = settingChanges("mdm.contributionMargin.columnSettings");

    // A stored state is applied at construction without a write.
    ZrContributionMarginView again(margins, nullptr);
    again.show();
    auto *tree = again.findChild<ZrTreeView *>();
    ASSERT_TRUE(tree);
    // Column 4 is still the comment, now shown first: the layout came from the stored state, as
    // this view has had no move.
    EXPECT_EQ(tree->headerView()->visualIndex(4), 0);
    EXPECT_EQ(settingChanges("mdm.contributionMargin.columnSettings"), changes);

    // An empty list: the action opens nothing.
    ZrContributionMarginView empty({}, nullptr);
    ZrTest::ModalDriver answer("Admin/ZrContributionMarginWin-empty", {"Cancel"});
    empty.findChild<QAction *>()->trigger();
    QTest::qWait(200);
    EXPECT_EQ(answer.notices.size(), 0);
}

TEST_F(ZrGlobalValueDatabaseViewsTest, CheckAfterUpdateAcceptOrCancel)
{
    const QString intro
        = QStringLiteral("The renewal of the software made it necessary to change the tables.\n");
    // One run of the check: the rows it starts from, the window expected, the answer given and the
    // rows left behind. The cases cover nothing pending, accepting and cancelling for the wage, a
    // lost year, a lost date, and margins of which two out of three have an old value.
    const struct Case
    {
        const char *name;
        // Statements run after the common reset. A filled old_..._before_update column is what
        // makes the check ask.
        const char *pending;
        ZrDropSysSpecificationTyp check;
        bool accept;
        // Joins the columns into one text, so that a single comparison covers the whole result. An
        // empty old entry is spelled out as null, because joining a null would make the whole text
        // null.
        const char *rowsQuery;
        // An empty text stands for yearOnlyRows, which depends on the current year and is built
        // below.
        const char *rowsAfter;
        // Null when no window may open.
        const char *title;
        // Part of the text the window must show; when empty, the labels are not compared.
        QString label;
        // Whether a second run must ask again, which is so after cancelling, because the old entry
        // is still there.
        bool again;
    } cases[] = {
        {"none", "", CheckAverageWage, true,
         "select cast(value_per_hour as numeric(9,2)) || ';' || userlastchanged from "
         "cs_global_values where enum = 4",
         "0.00;0", nullptr, QString(), false},
        {"wage-accept",
         "update cs_global_values set value_per_hour = 30, old_entry_before_update = '31' where "
         "enum = 4;",
         CheckAverageWage, true,
         "select cast(value_per_hour as numeric(9,2)) || ';' || trim(iif(abs(value_per_second * 3600 - "
         "20.5) < 1e-9, 'ok', "
         "'bad')) || ';' || userlastchanged || ';' || coalesce(old_entry_before_update, 'null') "
         "from cs_global_values "
         "where enum = 4",
         "20.50;ok;5;null", "Check average Wage",
         intro
             + QStringLiteral("In the last update, the value for the average wage could not be "
                              "transferred.\nOld "
                              "value: 31.\n Please adjust the default value to."),
         false},
        {"wage-cancel",
         "update cs_global_values set value_per_hour = 30, old_entry_before_update = '31' where "
         "enum = 4;",
         CheckAverageWage, false,
         "select cast(value_per_hour as numeric(9,2)) || ';' || userlastchanged || ';' || "
         "coalesce(old_entry_before_update, 'null') from cs_global_values where enum = 4",
         "20.50;5;31", "Check average Wage", QString(), true},
        {"year-only",
         "update cs_businessyear set value_month = 4, value_day = 1, old_year_before_update = "
         "'1999';",
         CheckBusinessYear, true,
         "select value_year || ';' || value_month || ';' || value_day || ';' || userlastchanged || "
         "';' || "
         "coalesce(old_year_before_update, 'null') from cs_businessyear",
         "", "Check business year",
         intro
             + QStringLiteral(
                 "In the last update, the values for the business year could not be "
                 "transferred.\nOld "
                 "value for business year: 1999.\nPlease adjust the default value to."),
         false},
        {"date-only",
         "update cs_businessyear set value_month = 4, value_day = 3, old_date_before_update = "
         "'03.04';",
         CheckBusinessYear, false,
         "select value_year || ';' || value_month || ';' || value_day || ';' || userlastchanged || "
         "';' || "
         "coalesce(old_date_before_update, 'null') from cs_businessyear",
         "2000;1;1;5;03.04", "Check business year", QString(), true},
        {"margins",
         "update cs_global_values set value_per_hour = 1, old_entry_before_update = 'o' || enum "
         "where enum "
         "in (1, 3); update cs_global_values set value_per_hour = 2 where enum = 2;",
         CheckContributionMargins, true,
         "select cast(list(enum || ':' || cast(value_per_hour as numeric(9,2)) || ':' || "
         "userlastchanged || ':' || "
         "coalesce(old_entry_before_update, 'null'), ' ') as varchar(500)) from (select * from cs_global_values "
         "where enum < 4 order "
         "by enum)",
         "1:12.24:5:null 2:2.00:5:null 3:19.52:5:null", "Check contribution margin",
         intro
             + QStringLiteral(
                 "In the last update, the values for the contribution margins could not be "
                 "transferred.\nOld value for contribution margin 1: o1.\nOld value for "
                 "contribution "
                 "margin 3: o3.\nPlease adjust the default value to."),
         false},
    };
    // Accepting a lost year puts in the current year and keeps the pending month 4 and day 1, so
    // the year has to be worked out at run time.
    const QByteArray yearOnlyRows
        = QStringLiteral("%1;4;1;5;null").arg(QDate::currentDate().year()).toUtf8();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the rows back before each case, since the one before has written to them. The year
        // starts as 2000 and the date as 1 January, values the later comparison can recognise.
        other(
            QStringLiteral(
                "update cs_global_values set value_per_hour = 0, value_per_second = 0, "
                "userlastchanged = "
                "0, old_entry_before_update = null; update cs_businessyear set value_year = 2000, "
                "value_month = 1, value_day = 1, userlastchanged = 0, old_year_before_update = "
                "null, "
                "old_date_before_update = null;")
            + QLatin1String(c.pending));
        const QString name
            = QStringLiteral("ZrDropSysSpecificationCheck-%1").arg(QLatin1String(c.name));
        // Held in a variable because the driver is given a bare pointer into it, which has to stay
        // valid while the driver works.
        const QByteArray shot = "Admin/" + name.toUtf8();
        {
            // The texts of the last window's labels, each followed by "|".
            QString text;
            // No button named means the window is accepted. The lambda writes to text, which is
            // declared before the driver and so outlives it.
            ZrTest::ModalDriver answer(
                shot.constData(), c.accept ? QStringList() : QStringList {"Cancel"},
                [&text](QWidget *window) {
                    text.clear();
                    for (const ZrLabel *label : window->findChildren<ZrLabel *>())
                        text += label->text() + QLatin1Char('|');
                });
            // Runs the whole check, including its window, before it returns; the count and the
            // texts are complete afterwards.
            ZrDropSysSpecificationCheck(nullptr).execute(c.check);
            EXPECT_EQ(answer.notices.size(), c.title ? 1 : 0);
            if (c.title) {
                EXPECT_EQ(lastCaption(answer), QLatin1String(c.title));
                if (!c.label.isEmpty())
                    EXPECT_TRUE(text.contains(c.label)) << qPrintable(text);
            }
        }
        // Looks at the first character to tell an empty text. The byte array is a temporary, but
        // the QString takes its copy before that ends.
        const QString expectedRows
            = QLatin1String(*c.rowsAfter ? QByteArray(c.rowsAfter) : yearOnlyRows);
        // Cancelling still writes: the wage goes from 30 to the proposed 20.50 with user 5, and
        // just the old entry 31 stays. A lost date likewise falls back to day 1, month 1 while the
        // year 2000 remains. With the margins, number 2 had no old value, so it keeps its 2.00 and
        // merely gets the user, while 1 and 3 receive 12.24 and 19.52.
        EXPECT_EQ(value(QLatin1String(c.rowsQuery)), expectedRows);

        // A cancelled check comes again; an accepted one, or none pending, shows nothing.
        const QByteArray againShot = shot + "-again";
        // The first driver ended with its block, so a window opened now is counted here alone.
        ZrTest::ModalDriver second(againShot.constData());
        ZrDropSysSpecificationCheck(nullptr).execute(c.check);
        EXPECT_EQ(second.notices.size(), c.again ? 1 : 0);
    }

    // Other values do nothing.
    other(QStringLiteral("update cs_global_values set old_entry_before_update = 'x';"));
    // The rows all carry an old entry at this point, so a value that started one of the checks on
    // them would open a window. AverageWage is not one of the Check values used above and must
    // leave the count at 0.
    ZrTest::ModalDriver none("Admin/ZrDropSysSpecificationCheck-other");
    ZrDropSysSpecificationCheck(nullptr).execute(AverageWage);
    EXPECT_EQ(none.notices.size(), 0);
}
