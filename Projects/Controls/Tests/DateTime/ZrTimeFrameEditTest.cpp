/*
 * Checks the menu button that offers named periods such as "Last week", and the period editor that
 * takes its start and end from it. The selector tests open the real menu through
 * whileSelectorMenuOpen, collect its actions and compare the dates in timeFrameSelected with
 * expectedPeriod, which works them out from the entry's text, today's date and the working days.
 * The editor tests look at the two date-time editors inside ZrTimeFrameEdit: how a period fills
 * them, how a new start moves the end, and what is read when they are unchecked. Results that
 * depend on today are guarded against a change of date during the run.
 */
#include "ZrControlsTestSupport.h"
#include "ZrDateTimeEdit.h"
#include "ZrLabel.h"
#include "ZrTimeFrameEdit.h"
#include "ZrTimeFrameSelector.h"

#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using ZrTimeFrameEditTest = ZrWidgetTest;

using WorkDays = QFlags<Zr::DayOfWeek>;

// Opens the selector's menu, runs the step while it is open, then closes it.
void whileSelectorMenuOpen(ZrTimeFrameSelector &selector, std::function<void(QMenu *)> step)
{
    // showMenu does not return until the menu is closed, so the step has to be queued before the
    // call and then runs in the menu's own event loop. A failing ASSERT in here leaves only this
    // lambda, not the test, so callers must check what their step has collected.
    QTimer::singleShot(0, [step] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        step(menu);
        // The step may already have closed the menu by choosing an entry. If it has not, the menu
        // must be closed here or showMenu would keep waiting.
        if (menu->isVisible())
            menu->close();
    });
    selector.showMenu();
}

// Gives the first exact match, or null when no entry has the text.
QAction *actionWithText(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Working-day arithmetic written out plainly, independent of the core's helpers.
bool isWorkDay(const QDate &date, WorkDays days)
{
    // QDate counts Monday as 1 and Sunday as 7, so Monday is bit 1 and Sunday bit 64. The value 31
    // used in the tests is therefore Monday to Friday.
    return days.testFlag(Zr::DayOfWeek(1 << (date.dayOfWeek() - 1)));
}

QDate stepWorkDay(QDate date, int step, WorkDays days)
{
    // With no working day at all the loop below would never end.
    if (!days)
        return date;
    // Moves at least one day before testing, so the given date is never the result when working
    // days are set. With Monday to Friday, a step of 1 from a Friday passes Saturday and Sunday
    // and stops on Monday.
    do
        date = date.addDays(step);
    while (!isWorkDay(date, days));
    return date;
}

// The first and last working day of the Monday-to-Sunday week around the date; days off between
// them stay inside the period. Monday, Wednesday and Saturday give Monday to Saturday. Without
// working days both dates remain invalid.
QPair<QDate, QDate> workWeekOf(const QDate &date, WorkDays days)
{
    const QDate monday = date.addDays(1 - date.dayOfWeek());
    QDate first, last;
    for (int i = 0; i < 7; ++i) {
        const QDate day = monday.addDays(i);
        if (isWorkDay(day, days)) {
            if (!first.isValid())
                first = day;
            last = day;
        }
    }
    return {first, last};
}

QPair<QDate, QDate> monthOf(const QDate &date)
{
    return {QDate(date.year(), date.month(), 1), QDate(date.year(), date.month(), date.daysInMonth())};
}

// Only the neighbouring-day and week entries depend on the working days. "Today" is returned even
// on a day off, and months, quarters and years are whole calendar periods.
QPair<QDate, QDate> expectedPeriod(const QString &text, const QDate &today, WorkDays days)
{
    // Integer division finds the first month of the quarter: August gives (8 - 1) / 3 * 3 + 1 = 7,
    // so the quarter starts in July.
    const int quarterStart = (today.month() - 1) / 3 * 3 + 1;
    const int halfStart = today.month() <= 6 ? 1 : 7;
    // This and halfEnd hold the first day of the closing month. The last day is filled in below
    // from daysInMonth.
    const QDate quarterEnd = QDate(today.year(), quarterStart + 2, 1);
    const QDate halfEnd = QDate(today.year(), halfStart + 5, 1);
    if (text == "Today")
        return {today, today};
    if (text == "Yesterday")
        return {stepWorkDay(today, -1, days), stepWorkDay(today, -1, days)};
    if (text == "Tomorrow")
        return {stepWorkDay(today, 1, days), stepWorkDay(today, 1, days)};
    if (text == "This week")
        return workWeekOf(today, days);
    if (text == "Last week")
        return workWeekOf(today.addDays(-7), days);
    if (text == "Next week")
        return workWeekOf(today.addDays(7), days);
    if (text == "This month")
        return monthOf(today);
    // The day before the first of this month always lies in the previous one, so January leads to
    // December of the year before without a special case.
    if (text == "Last month")
        return monthOf(QDate(today.year(), today.month(), 1).addDays(-1));
    if (text == "Next month")
        return monthOf(QDate(today.year(), today.month(), today.daysInMonth()).addDays(1));
    if (text == "This quarter")
        return {QDate(today.year(), quarterStart, 1), QDate(quarterEnd.year(), quarterEnd.month(), quarterEnd.daysInMonth())};
    if (text == "This half-year")
        return {QDate(today.year(), halfStart, 1), QDate(halfEnd.year(), halfEnd.month(), halfEnd.daysInMonth())};
    // All texts not handled above end here, and any that is neither "Last year" nor "Next year"
    // gives the current year.
    const int year = today.year() + (text == "Last year" ? -1 : text == "Next year" ? 1 : 0);
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

} // namespace

TEST_F(ZrTimeFrameEditTest, EachRangeOffersItsEntriesAndARefillDeletesTheEarlierOnes)
{
    struct Case {
        ZrTimeFrameRange range;
        QStringList texts;
    };
    // The empty strings are the separators, four in each range.
    const Case cases[] = {
        {ZrTimeFrameRange(0),
         {"Today", "Yesterday", "", "This week", "Last week", "", "This month", "Last month", "", "This quarter",
          "This half-year", "", "This year", "Last year"}},
        {ZrTimeFrameRange(1),
         {"Today", "Tomorrow", "", "This week", "Next week", "", "This month", "Next month", "", "This quarter",
          "This half-year", "", "This year", "Next year"}},
        {ZrTimeFrameRange(2),
         {"Today", "", "This week", "", "This month", "", "This quarter", "This half-year", "", "This year"}},
    };
    for (const Case &c : cases) {
        ZrTimeFrameSelector selector(c.range);
        EXPECT_EQ(selector.parentWidget(), nullptr);
        EXPECT_EQ(selector.popupMode(), QToolButton::InstantPopup);
        EXPECT_EQ(selector.workDays(), WorkDays(31));
        // QPointer turns null once its action is deleted. The first opening collects the actions
        // and the second must replace them.
        QList<QPointer<QAction>> first;
        for (int round = 0; round < 2; ++round) {
            whileSelectorMenuOpen(selector, [&](QMenu *menu) {
                QStringList texts;
                int separators = 0;
                for (QAction *action : menu->actions()) {
                    texts << action->text();
                    separators += action->isSeparator();
                    EXPECT_TRUE(action->isSeparator() || !action->icon().isNull()) << qPrintable(action->text());
                    if (round == 0)
                        first << action;
                }
                EXPECT_EQ(texts, c.texts) << c.range << " round " << round;
                EXPECT_EQ(separators, 4) << c.range;
                if (round == 0 && c.range == 0)
                    grab(*menu, "TimeFrameSelector-Menu");
            });
        }
        // Checked while the selector still exists, so that its destruction cannot be what deleted
        // the actions.
        for (const QPointer<QAction> &action : first)
            EXPECT_TRUE(action.isNull()) << c.range;
    }
}

TEST_F(ZrTimeFrameEditTest, EachEntryReportsItsPeriodForToday)
{
    const WorkDays weekdays(31);
    // A week with gaps, where a neighbouring working day can be several days away: "Yesterday" on
    // a Monday is Saturday, and "Tomorrow" on a Wednesday is Saturday too.
    const WorkDays oddDays = Zr::Monday | Zr::Wednesday | Zr::Saturday;
    for (const ZrTimeFrameRange range : {ZrTimeFrameRange(0), ZrTimeFrameRange(1)}) {
        for (const WorkDays days : {weekdays, oddDays}) {
            ZrTimeFrameSelector selector(range);
            selector.setWorkDays(days);
            EXPECT_EQ(selector.workDays(), days);
            QSignalSpy selected(&selector, &ZrTimeFrameSelector::timeFrameSelected);
            // The actions are triggered after the menu has closed. They stay alive because the
            // menu is not opened again, which would refill it.
            QList<QPointer<QAction>> actions;
            whileSelectorMenuOpen(selector, [&actions](QMenu *menu) {
                for (QAction *action : menu->actions())
                    if (!action->isSeparator())
                        actions << action;
            });
            // Fourteen entries less four separators. This also catches a step that never found its
            // menu, which would leave the list empty.
            ASSERT_EQ(actions.size(), 10);
            for (const QPointer<QAction> &action : actions) {
                // A run across midnight tries again on the new day.
                for (int attempt = 0; attempt < 2; ++attempt) {
                    // Read before the trigger, so the expected period is worked out for the same
                    // day as the reported one.
                    const QDate before = QDate::currentDate();
                    selected.clear();
                    action->trigger();
                    // If the date changed meanwhile, it is unknown which day the selector used, so
                    // the result is dropped. The clear above removes its signal before the second
                    // attempt.
                    if (QDate::currentDate() != before)
                        continue;
                    ASSERT_EQ(selected.count(), 1);
                    const auto expected = expectedPeriod(action->text(), before, days);
                    EXPECT_EQ(selected.at(0).at(0).toDate(), expected.first)
                        << qPrintable(action->text()) << " days " << int(days);
                    EXPECT_EQ(selected.at(0).at(1).toDate(), expected.second)
                        << qPrintable(action->text()) << " days " << int(days);
                    break;
                }
            }
        }
    }

    // Without working days the day entries give today and the week entries nothing.
    ZrTimeFrameSelector selector(ZrTimeFrameRange(0));
    selector.setWorkDays(WorkDays());
    QSignalSpy selected(&selector, &ZrTimeFrameSelector::timeFrameSelected);
    QPointer<QAction> yesterday, lastWeek;
    whileSelectorMenuOpen(selector, [&](QMenu *menu) {
        yesterday = actionWithText(menu, "Yesterday");
        lastWeek = actionWithText(menu, "Last week");
    });
    // The lookup ran inside the menu step, so a missing entry shows up only here, before the
    // pointers are used.
    ASSERT_TRUE(yesterday && lastWeek);
    const QDate today = QDate::currentDate();
    yesterday->trigger();
    lastWeek->trigger();
    ASSERT_EQ(selected.count(), 2);
    // Only the day entry depends on the date and is skipped when midnight has passed. The week
    // entry must report invalid dates on any day, so its checks stay outside.
    if (QDate::currentDate() == today) {
        EXPECT_EQ(selected.at(0).at(0).toDate(), today);
        EXPECT_EQ(selected.at(0).at(1).toDate(), today);
    }
    EXPECT_FALSE(selected.at(1).at(0).toDate().isValid());
    EXPECT_FALSE(selected.at(1).at(1).toDate().isValid());
}

TEST_F(ZrTimeFrameEditTest, ThisMonthFillsBothEditorsWithItsWholeDays)
{
    for (const int factor : {1, 2}) {
        if (factor == 2)
            useDoubleDpi();
        ZrTimeFrameEdit edit("Period");
        edit.setChecked(true);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        auto *selector = edit.findChild<ZrTimeFrameSelector *>();
        ASSERT_NE(selector, nullptr);
        const QList<ZrDateTimeEdit *> editors = edit.findChildren<ZrDateTimeEdit *>();
        ASSERT_EQ(editors.size(), 2);
        // Both editors are emptied first, so that the dates and ticks checked below cannot be left
        // over from their initial state.
        editors[0]->clear();
        editors[1]->clear();

        QDate today;
        whileSelectorMenuOpen(*selector, [&today](QMenu *menu) {
            QAction *month = actionWithText(menu, "This month");
            ASSERT_NE(month, nullptr);
            // Taken right before the entry is chosen, to keep the chance of a date change small.
            today = QDate::currentDate();
            // Chooses the entry by keyboard, as a user would, instead of triggering the action
            // directly.
            menu->setActiveAction(month);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QDate first(today.year(), today.month(), 1);
        const QDate last(today.year(), today.month(), today.daysInMonth());
        EXPECT_TRUE(editors[0]->isChecked());
        EXPECT_TRUE(editors[1]->isChecked());
        // The period includes its last day: it runs from midnight of the first to the last
        // millisecond of the last day.
        EXPECT_EQ(edit.getDateTime(ZrTimeFrameEdit::TimeFrameFrom), QDateTime(first, QTime(0, 0, 0, 0)));
        EXPECT_EQ(edit.getDateTime(ZrTimeFrameEdit::TimeFrameTo), QDateTime(last, QTime(23, 59, 59, 999)));
        grab(edit, factor == 1 ? "TimeFrameEdit" : "TimeFrameEdit-2x");
    }
}

TEST_F(ZrTimeFrameEditTest, TheStartMovesTheEndUntilTheEndChangesUnlessAlwaysCoupled)
{
    const QDateTime firstStart(QDate(2026, 2, 2), QTime(9, 0));
    const QDateTime secondStart(QDate(2026, 2, 9), QTime(9, 0));
    // A moved end does not keep the start's time of day. A start at 9:00 on 2 February puts the
    // end at 23:59:59.999 of the same day.
    const QDateTime endOfFirst(firstStart.date(), QTime(23, 59, 59, 999));
    const QDateTime endOfSecond(secondStart.date(), QTime(23, 59, 59, 999));

    ZrTimeFrameEdit coupledOnce;
    EXPECT_EQ(coupledOnce.getTimeFromChangedBehaviour(), ZrTimeFrameEdit::MoveToUntilToChanged);
    coupledOnce.setDateTime(ZrTimeFrameEdit::TimeFrameFrom, firstStart);
    EXPECT_EQ(coupledOnce.getDateTime(ZrTimeFrameEdit::TimeFrameTo), endOfFirst);
    // One start is enough to use up the default behaviour: it moves the end once and then switches
    // itself to Independent.
    EXPECT_EQ(coupledOnce.getTimeFromChangedBehaviour(), ZrTimeFrameEdit::Independent);
    coupledOnce.setDateTime(ZrTimeFrameEdit::TimeFrameFrom, secondStart);
    EXPECT_EQ(coupledOnce.getDateTime(ZrTimeFrameEdit::TimeFrameFrom), secondStart);
    // The end stays on 2 February although the start is now 9 February, so an independent end may
    // lie before the start.
    EXPECT_EQ(coupledOnce.getDateTime(ZrTimeFrameEdit::TimeFrameTo), endOfFirst);

    ZrTimeFrameEdit coupled;
    coupled.setTimeFromChangedBehaviour(ZrTimeFrameEdit::AlwaysMoveTo);
    coupled.setDateTime(ZrTimeFrameEdit::TimeFrameFrom, firstStart);
    EXPECT_EQ(coupled.getDateTime(ZrTimeFrameEdit::TimeFrameTo), endOfFirst);
    coupled.setDateTime(ZrTimeFrameEdit::TimeFrameFrom, secondStart);
    EXPECT_EQ(coupled.getDateTime(ZrTimeFrameEdit::TimeFrameTo), endOfSecond);
    // Unlike the default, this setting survives the moves it causes.
    EXPECT_EQ(coupled.getTimeFromChangedBehaviour(), ZrTimeFrameEdit::AlwaysMoveTo);

    // The first constructor's values end the coupling.
    const QDateTime to(QDate(2026, 2, 20), QTime(18, 0));
    ZrTimeFrameEdit given("Span", firstStart, to);
    EXPECT_EQ(given.title(), "Span");
    EXPECT_EQ(given.getDateTime(ZrTimeFrameEdit::TimeFrameFrom), firstStart);
    EXPECT_EQ(given.getDateTime(ZrTimeFrameEdit::TimeFrameTo), to);
    EXPECT_EQ(given.getTimeFromChangedBehaviour(), ZrTimeFrameEdit::Independent);
}

TEST_F(ZrTimeFrameEditTest, AnUncheckedEditorReadsInvalid)
{
    ZrTimeFrameEdit edit("Period");
    edit.setChecked(true);
    const QDateTime start(QDate(2026, 6, 1), QTime(8, 0));
    edit.setDateTime(ZrTimeFrameEdit::TimeFrameFrom, start);
    EXPECT_EQ(edit.getDateTime(ZrTimeFrameEdit::TimeFrameFrom), start);

    edit.clear();
    EXPECT_FALSE(edit.isChecked());
    const QList<ZrDateTimeEdit *> editors = edit.findChildren<ZrDateTimeEdit *>();
    ASSERT_EQ(editors.size(), 2);
    EXPECT_FALSE(editors[0]->isChecked());
    // clear unticks the editor but leaves a valid date-time in it. Only getDateTime of the whole
    // edit turns the unticked state into an invalid value, so reading an editor directly would
    // give a date that does not count.
    EXPECT_TRUE(editors[0]->getDateTime().isValid());
    EXPECT_FALSE(edit.getDateTime(ZrTimeFrameEdit::TimeFrameFrom).isValid());
    EXPECT_FALSE(edit.getDateTime(ZrTimeFrameEdit::TimeFrameTo).isValid());

    // A period checks both again.
    edit.setDatePeriod(QDate(2026, 6, 1), QDate(2026, 6, 3));
    EXPECT_EQ(edit.getDateTime(ZrTimeFrameEdit::TimeFrameFrom), QDateTime(QDate(2026, 6, 1), QTime(0, 0)));
    EXPECT_EQ(edit.getDateTime(ZrTimeFrameEdit::TimeFrameTo),
              QDateTime(QDate(2026, 6, 3), QTime(23, 59, 59, 999)));
    const QList<ZrLabel *> labels = edit.findChildren<ZrLabel *>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), "From: ");
    EXPECT_EQ(labels[1]->text(), "To: ");
}
