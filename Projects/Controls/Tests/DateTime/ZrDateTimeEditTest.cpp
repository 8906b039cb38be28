/*
 * Tests ZrDateTimeEdit through its public calls, its child widgets and its popups, partly by
 * comparing the emitted signals with an expected order. The time popup and the menus hold their
 * caller in a nested event loop, so tests that open them first queue a zero-delay timer; its
 * lambda runs inside that loop, drives the popup and closes it. The calendar does not block and is
 * driven right after the click. The clipboard is shared by the whole process, so the tests that
 * use it clear it.
 */
#include "ZrCheckBox.h"
#include "ZrControlsTestSupport.h"
#include "ZrDateTimeEdit.h"
#include "ZrPopupCalendarWidget.h"
#include "ZrQtTestWaits.h"
#include "ZrToolButton.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using ZrDateTimeEditTest = ZrWidgetTest;

// The edit's signals in the order they came, with their values.
struct DateTimeEditRecorder {
    // The lambdas capture this, so a recorder must not be copied or moved. Tests create it after
    // the starting value is set, which keeps the signals of that first change out of the log.
    explicit DateTimeEditRecorder(ZrDateTimeEdit &edit)
    {
        QObject::connect(&edit, &ZrDateTimeEdit::dateChanged,
                         [this](const QDate &d) { log << "date " + d.toString(Qt::ISODate); });
        QObject::connect(&edit, &ZrDateTimeEdit::timeChanged,
                         [this](const QTime &t) { log << "time " + t.toString(Qt::ISODateWithMs); });
        QObject::connect(&edit, &ZrDateTimeEdit::dateTimeChanged,
                         [this](const QDateTime &dt) { log << "dateTime " + dt.toString(Qt::ISODateWithMs); });
        QObject::connect(&edit, &ZrDateTimeEdit::toggled,
                         [this](bool checked) { log << QString("toggled %1").arg(checked); });
    }
    QStringList log;
};

// Tests address the buttons by position: 0 opens the calendar, 1 the time popup, 2 the paste menu.
QList<ZrToolButton *> dateTimeEditButtons(ZrDateTimeEdit &edit)
{
    // Calendar, clock, paste: the order of construction.
    return edit.findChildren<ZrToolButton *>();
}

// Returns the first popup calendar among the application's top-level widgets, hidden ones
// included, whichever edit it belongs to. The callers therefore keep only one edit alive at a
// time.
ZrPopupCalendarWidget *popupCalendarOf(ZrDateTimeEdit &edit)
{
    Q_UNUSED(edit);
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *calendar = qobject_cast<ZrPopupCalendarWidget *>(widget))
            return calendar;
    return nullptr;
}

// Chooses the entry of the open menu with the given text by the keyboard, or closes it.
void chooseInActiveMenu(const QString &text, QStringList *entries = nullptr)
{
    // Must run from a timer while the menu is open, as the menu blocks the code that opened it. A
    // failed ASSERT leaves only this helper, not the calling test.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction *chosen = nullptr;
    for (QAction *action : menu->actions()) {
        if (entries)
            *entries << action->text();
        if (action->text() == text)
            chosen = action;
    }
    // Without a match the menu is closed all the same, since the blocked caller would otherwise
    // never return. The caller then notices the miss by the entries or the unchanged value.
    if (!chosen) {
        menu->close();
        return;
    }
    menu->setActiveAction(chosen);
    QTest::keyClick(menu, Qt::Key_Return);
}

// The common starting value. Its seconds and milliseconds are 0, so a time picked in hours and
// minutes can be compared exactly.
const QDateTime kMorning(QDate(2026, 3, 10), QTime(8, 15, 0));

} // namespace

TEST_F(ZrDateTimeEditTest, ChangeRulesEmitWhatChangedInOrder)
{
    struct Case {
        const char *name;
        QDateTime value;
        QStringList expected;
    };
    // The order is dateTime, then date, then time, each only if that part changed, and toggled
    // last. The toggled entry comes even for the same or an invalid value; moving 08:15:00 to
    // 09:30:05 on the same day gives no date entry.
    const Case cases[] = {
        {"same value", kMorning, {"toggled 1"}},
        {"time only", QDateTime(kMorning.date(), QTime(9, 30, 5)),
         {"dateTime 2026-03-10T09:30:05.000", "time 09:30:05.000", "toggled 1"}},
        {"date only", QDateTime(QDate(2026, 4, 1), kMorning.time()),
         {"dateTime 2026-04-01T08:15:00.000", "date 2026-04-01", "toggled 1"}},
        {"both", QDateTime(QDate(2027, 1, 2), QTime(23, 59, 59, 999)),
         {"dateTime 2027-01-02T23:59:59.999", "date 2027-01-02", "time 23:59:59.999", "toggled 1"}},
        {"invalid is ignored", QDateTime(), {"toggled 1"}},
    };
    for (const Case &c : cases) {
        // A fresh edit for each case keeps the value and the signals of one case out of the next.
        ZrDateTimeEdit edit;
        edit.setDateTime(kMorning);
        DateTimeEditRecorder recorder(edit);
        edit.setDateTime(c.value);
        EXPECT_EQ(recorder.log, c.expected) << c.name;
        if (c.value.isValid())
            EXPECT_EQ(edit.getDateTime(), c.value) << c.name;
    }

    // setDate and setTime keep the other part.
    ZrDateTimeEdit edit;
    edit.setDateTime(kMorning);
    edit.setTime(QTime(11, 0));
    EXPECT_EQ(edit.getDateTime(), QDateTime(kMorning.date(), QTime(11, 0)));
    edit.setDate(QDate(2026, 5, 6));
    EXPECT_EQ(edit.getDateTime(), QDateTime(QDate(2026, 5, 6), QTime(11, 0)));
}

TEST_F(ZrDateTimeEditTest, AHiddenCheckBoxStillFollowsTheValue)
{
    ZrDateTimeEdit edit;
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    auto *checkBox = edit.findChild<ZrCheckBox *>();
    ASSERT_NE(checkBox, nullptr);
    EXPECT_TRUE(edit.isChecked());
    EXPECT_TRUE(checkBox->isVisible());

    edit.setCheckable(false);
    EXPECT_FALSE(checkBox->isVisible());
    // setCheckable(false) only hides the check box; the edit still counts as checkable, and its
    // checked state goes on following the value.
    EXPECT_TRUE(edit.isCheckable());

    // Clearing unchecks the edit, so the next setDateTime has to check it again. That real change
    // adds a second toggled entry, where an edit that was already checked logs just one.
    edit.clear();
    EXPECT_FALSE(edit.isChecked());
    DateTimeEditRecorder recorder(edit);
    edit.setDateTime(kMorning);
    EXPECT_TRUE(edit.isChecked());
    // The check box's own toggle, then the edit's.
    EXPECT_EQ(recorder.log.mid(recorder.log.size() - 2), QStringList({"toggled 1", "toggled 1"}));

    edit.setCheckable(true);
    EXPECT_TRUE(checkBox->isVisible());
}

TEST_F(ZrDateTimeEditTest, ModesShowTheirButtonsAndFormats)
{
    struct Case {
        int mode;
        ZrDateTimeEdit::ZrDateTimeEditMode expected;
        QString format;
        bool calendar;
        bool clock;
        const char *shot;
    };
    // The number 5 is no declared mode here and must end up as date and time. It starts from
    // ModeDate, so the expected result differs from the starting mode and proves that setMode
    // acted.
    const Case cases[] = {
        {0, ZrDateTimeEdit::ModeDate, "dd.MM.yyyy", true, false, "DateTimeEdit-Date"},
        {1, ZrDateTimeEdit::ModeTime, "hh:mm:ss", false, true, "DateTimeEdit-Time"},
        {2, ZrDateTimeEdit::ModeDateTime, "dd.MM.yyyy hh:mm:ss", true, true, "DateTimeEdit-DateTime"},
        {5, ZrDateTimeEdit::ModeDateTime, "dd.MM.yyyy hh:mm:ss", true, true, nullptr},
    };
    // The normal scale is checked first, because useDoubleDpi() is switched on within the same
    // test. At factor 2 the 18 pixel paste button must measure 36 and the 16 pixel check box 32.
    for (const int factor : {1, 2}) {
        if (factor == 2)
            useDoubleDpi();
        for (const Case &c : cases) {
            // Mode 5 comes from another mode; the others from the default one.
            ZrDateTimeEdit edit(c.mode == 5 ? ZrDateTimeEdit::ModeDate : ZrDateTimeEdit::ModeDateTime);
            edit.setMode(ZrDateTimeEdit::ZrDateTimeEditMode(c.mode));
            edit.setDateTime(kMorning);
            edit.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
            EXPECT_EQ(edit.getMode(), c.expected) << c.mode;
            EXPECT_EQ(edit.findChild<QDateTimeEdit *>()->displayFormat(), c.format) << c.mode;
            const QList<ZrToolButton *> buttons = dateTimeEditButtons(edit);
            ASSERT_EQ(buttons.size(), 3);
            EXPECT_EQ(buttons[0]->isVisible(), c.calendar) << c.mode;
            EXPECT_EQ(buttons[1]->isVisible(), c.clock) << c.mode;
            EXPECT_TRUE(edit.isDateClipboardEnabled());
            EXPECT_EQ(buttons[2]->size(), QSize(18, 18) * factor);
            EXPECT_EQ(edit.findChild<ZrCheckBox *>()->size(), QSize(16, 16) * factor);
            // The case with mode 5 has no picture name, as it would repeat the picture of the date
            // and time mode.
            if (c.shot)
                grab(edit, (std::string(c.shot) + (factor == 2 ? "-2x" : "")).c_str());
        }
    }
    // The answer depends on the edit being shown: the visible edits above report true in all
    // modes, this one was never shown and reports false.
    ZrDateTimeEdit hidden;
    EXPECT_FALSE(hidden.isDateClipboardEnabled());
}

TEST_F(ZrDateTimeEditTest, ACalendarPickSetsTheTimeByTheBehaviourThenReportsTheDate)
{
    struct Case {
        ZrDateTimeEdit::ZrDateTimeEditMode mode;
        ZrDateTimeEdit::ZrDateModifiedBehaviour behaviour;
        QTime expected;
        QStringList tail;
    };
    const QDate picked(2026, 3, 20);
    // Only the end of the log is compared, four entries when the behaviour sets the time and two
    // when it is kept. With a set time the date entry closes the list; with KeepTime it comes
    // before toggled.
    const Case cases[] = {
        {ZrDateTimeEdit::ModeDateTime, ZrDateTimeEdit::SetTimeToEndOfDay, QTime(23, 59, 59, 999),
         {"dateTime 2026-03-20T23:59:59.999", "time 23:59:59.999", "toggled 1", "date 2026-03-20"}},
        {ZrDateTimeEdit::ModeDateTime, ZrDateTimeEdit::SetTimeToBeginOfDay, QTime(0, 0),
         {"dateTime 2026-03-20T00:00:00.000", "time 00:00:00.000", "toggled 1", "date 2026-03-20"}},
        {ZrDateTimeEdit::ModeDateTime, ZrDateTimeEdit::KeepTime, kMorning.time(), {"date 2026-03-20", "toggled 1"}},
        {ZrDateTimeEdit::ModeDate, ZrDateTimeEdit::SetTimeToEndOfDay, kMorning.time(),
         {"date 2026-03-20", "toggled 1"}},
    };
    for (const Case &c : cases) {
        ZrDateTimeEdit edit(c.mode);
        edit.setDateTime(kMorning);
        edit.setDateModifiedBehaviour(c.behaviour);
        // The behaviour has an effect only with both parts shown: in ModeDate the getter answers
        // KeepTime although the end of the day was set, and the pick leaves 08:15 as it was.
        EXPECT_EQ(edit.getDateModifiedBehaviour(),
                  c.mode == ZrDateTimeEdit::ModeDateTime ? c.behaviour : ZrDateTimeEdit::KeepTime);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        DateTimeEditRecorder recorder(edit);

        dateTimeEditButtons(edit)[0]->click();
        ZrPopupCalendarWidget *calendar = popupCalendarOf(edit);
        ASSERT_NE(calendar, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(calendar->isVisible(), 5000);
        EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
        // The lower left corner of the calendar button on the screen, where the calendar's top
        // left corner is expected. The tolerance of 4 is the sum of the horizontal and vertical
        // distances.
        const QPoint below = edit.findChildren<ZrToolButton *>()[0]->mapToGlobal(
            QPoint(0, edit.findChildren<ZrToolButton *>()[0]->height()));
        // The offscreen platform may add a frame margin.
        EXPECT_LE((calendar->pos() - below).manhattanLength(), 4);
        if (c.behaviour == ZrDateTimeEdit::SetTimeToEndOfDay && c.mode == ZrDateTimeEdit::ModeDateTime)
            grab(*calendar, "DateTimeEdit-Calendar");
        // Signals are public in Qt, so emitting clicked stands for a click on the day and needs no
        // cell position in the calendar.
        emit calendar->clicked(picked);

        EXPECT_FALSE(calendar->isVisible());
        EXPECT_EQ(edit.getDate(), picked);
        EXPECT_EQ(edit.getTime(), c.expected);
        // The editor's own report of the new date comes first.
        ASSERT_FALSE(recorder.log.isEmpty());
        // Counts back from the end: with six entries logged and a tail of four, the comparison
        // starts at entry 2.
        EXPECT_EQ(recorder.log.mid(recorder.log.size() - c.tail.size()), c.tail) << recorder.log.join(", ").toStdString();
    }
}

TEST_F(ZrDateTimeEditTest, ThePopupCalendarGoesWithTheEdit)
{
    QPointer<ZrPopupCalendarWidget> calendar;
    {
        ZrDateTimeEdit edit;
        // The calendar exists as soon as the edit is built, before any click. As a top-level
        // window it could outlive the edit, so the QPointer must be null after the scope.
        calendar = popupCalendarOf(edit);
        ASSERT_FALSE(calendar.isNull());
    }
    EXPECT_TRUE(calendar.isNull());
}

TEST_F(ZrDateTimeEditTest, TheTimePopupPicksHourAndMinute)
{
    QWidget window;
    window.resize(400, 120);
    window.move(100, 100);
    ZrDateTimeEdit edit(ZrDateTimeEdit::ModeDateTime, &window);
    edit.setDateTime(kMorning);
    edit.move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    DateTimeEditRecorder recorder(edit);

    // An ASSERT inside the lambda only leaves the lambda, so this flag tells the test that the
    // steps were reached. It is set before the last click, because that click closes the popup.
    bool checked = false;
    QTimer::singleShot(0, [&] {
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        const QList<QTableView *> views = popup->findChildren<QTableView *>();
        ASSERT_EQ(views.size(), 2);
        // Preset with the edit's 08:15.
        EXPECT_EQ(views[0]->currentIndex().data().toInt(), 8);
        EXPECT_EQ(views[1]->currentIndex().data().toString(), ":15");
        // Right below the edit, right edges aligned.
        const QRect editOnScreen(edit.mapToGlobal(QPoint(0, 0)), edit.size());
        // QRect::bottom() is top plus height minus 1, so the popup starts on the edit's last pixel
        // row: an edit at 120 with a height of 24 would put it at 143.
        EXPECT_EQ(popup->frameGeometry().top(), editOnScreen.bottom());
        EXPECT_EQ(popup->frameGeometry().right(), editOnScreen.right());
        grab(*popup, "DateTimeEdit-TimePopup");

        auto *detail = popup->findChild<QToolButton *>();
        ASSERT_NE(detail, nullptr);
        // Switches the minutes to the finer list of 12 rows. The row count and the new height are
        // awaited, as the layout may need the event loop to settle.
        detail->click();
        QTRY_COMPARE_WITH_TIMEOUT(views[1]->model()->rowCount(), 12, 5000);
        // The popup followed the picker's new size.
        QTRY_COMPARE_WITH_TIMEOUT(popup->height(), views[0]->height() + views[1]->height() + detail->height(), 5000);
        grab(*popup, "DateTimeEdit-TimePopup-Minutes");

        // Column 10 of the first row is hour 10. Picking the hour leaves the popup open, the
        // minute picked afterwards closes it.
        QTest::mouseClick(views[0]->viewport(), Qt::LeftButton, {},
                          views[0]->visualRect(views[0]->model()->index(0, 10)).center());
        // Twelve rows over 60 minutes are steps of 5, so row 3 is minute 15.
        const QModelIndex fifteen = views[1]->model()->index(3, 0);
        ASSERT_EQ(fifteen.data().toString(), ":15");
        checked = true;
        QTest::mouseClick(views[1]->viewport(), Qt::LeftButton, {}, views[1]->visualRect(fifteen).center());
    });
    // The click returns only after the popup has closed, so the checks below see the final value.
    dateTimeEditButtons(edit)[1]->click();
    EXPECT_TRUE(checked);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(edit.getDateTime(), QDateTime(kMorning.date(), QTime(10, 15)));
    EXPECT_TRUE(recorder.log.contains("time 10:15:00.000")) << recorder.log.join(", ").toStdString();
}

TEST_F(ZrDateTimeEditTest, ASavedValueComesBackThroughThePasteMenuToTheSecond)
{
    QGuiApplication::clipboard()->clear();
    ZrDateTimeEdit edit;
    // The 500 ms are there to get lost: the menu's text goes down to seconds, so pasting gives
    // 14:25:36 exactly.
    const QDateTime saved(QDate(2026, 3, 10), QTime(14, 25, 36, 500));
    edit.setDateTime(saved);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    auto *editor = edit.findChild<QDateTimeEdit *>();

    // The editor's context menu holds the copy entry alone and goes no further.
    QStringList copyEntries;
    // Queued before the event is sent, because sendEvent does not return until the context menu
    // has closed.
    QTimer::singleShot(0, [&copyEntries] { chooseInActiveMenu("Copy date into clipboard", &copyEntries); });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), editor->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(QCoreApplication::sendEvent(editor, &menuEvent));
    EXPECT_EQ(copyEntries, QStringList({"Copy date into clipboard"}));

    // Moves the edit away from the saved value, so that only the paste can bring it back.
    edit.setDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    ZrToolButton *paste = dateTimeEditButtons(edit)[2];
    const QString expectedText = saved.date().toString(Qt::TextDate) + " " + saved.time().toString(Qt::TextDate);
    QStringList pasteEntries;
    QTimer::singleShot(0, [&] { chooseInActiveMenu(expectedText, &pasteEntries); });
    // The menu opens on the press and blocks there; the release is sent once it has closed.
    QTest::mousePress(paste, Qt::LeftButton);
    QTest::mouseRelease(paste, Qt::LeftButton);
    EXPECT_EQ(pasteEntries, QStringList({expectedText}));
    EXPECT_EQ(edit.getDateTime(), QDateTime(saved.date(), QTime(14, 25, 36)));
}

TEST_F(ZrDateTimeEditTest, ThePasteMenuOffersTheCalendarClipboardAfterTheSavedValues)
{
    ZrDateTimeEdit edit;
    edit.setDateTime(kMorning);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    ZrToolButton *paste = dateTimeEditButtons(edit)[2];

    // Nothing saved and nothing on the clipboard: no menu.
    QGuiApplication::clipboard()->clear();
    bool menuSeen = false;
    // If a menu did open, this closes it, so that the test fails instead of hanging.
    QTimer::singleShot(0, [&menuSeen] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuSeen = true;
            popup->close();
        }
    });
    QTest::mousePress(paste, Qt::LeftButton);
    QTest::mouseRelease(paste, Qt::LeftButton);
    // With no menu there is no nested loop, so the wait gives the queued timer its chance to run
    // while its captured flag still exists.
    QTest::qWait(50);
    EXPECT_FALSE(menuSeen);

    // The clipboard takes ownership of the mime data, so it is not deleted here. The two values
    // follow each other without a separator, and the day comes before the month: 01.02.2025 is the
    // first of February.
    auto *data = new QMimeData;
    data->setData("application/x-qt-windows-mime;value=\"RED-EZAZEZA\"",
                  "STARTDATE=01.02.2025 08:30:00ENDDATE=03.02.2025 17:00:05");
    QGuiApplication::clipboard()->setMimeData(data);
    const QDateTime start(QDate(2025, 2, 1), QTime(8, 30));
    const QDateTime end(QDate(2025, 2, 3), QTime(17, 0, 5));

    QStringList entries;
    QTimer::singleShot(0, [&] { chooseInActiveMenu(end.toString(Qt::TextDate), &entries); });
    QTest::mousePress(paste, Qt::LeftButton);
    QTest::mouseRelease(paste, Qt::LeftButton);
    // Both clipboard dates are offered, the start before the end. Choosing the second must set the
    // edit to the end with its 5 seconds.
    EXPECT_EQ(entries, QStringList({start.toString(Qt::TextDate), end.toString(Qt::TextDate)}));
    EXPECT_EQ(edit.getDateTime(), end);
    QGuiApplication::clipboard()->clear();
}

TEST_F(ZrDateTimeEditTest, AnEditDeletedWhileItsPopupsAreOpenIsNotTouchedAgain)
{
    // A start date alone is enough to give the paste menu an entry, without which it would not
    // open.
    auto *data = new QMimeData;
    data->setData("application/x-qt-windows-mime;value=\"RED-EZAZEZA\"", "STARTDATE=01.02.2025 08:30:00");
    QGuiApplication::clipboard()->setMimeData(data);

    // The paste menu: the press that opened it goes no further.
    QWidget window;
    QPointer<ZrDateTimeEdit> edit = new ZrDateTimeEdit(ZrDateTimeEdit::ModeDateTime, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPointer<ZrToolButton> paste = dateTimeEditButtons(*edit)[2];
    // Deletes the edit while its own press handler is still waiting for the menu. The handler
    // resumes after the close and must not use the edit or the button, both of which are gone by
    // then.
    QTimer::singleShot(0, [&edit] {
        QWidget *menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        delete edit.data();
        menu->close();
    });
    // Sent directly instead of through QTest, because the return value is needed: true means the
    // press was handled.
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(4, 4), paste->mapToGlobal(QPoint(4, 4)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(QCoreApplication::sendEvent(paste, &press));
    EXPECT_TRUE(edit.isNull());
    EXPECT_TRUE(paste.isNull());

    // The time popup: a later pick closes it without the edit.
    edit = new ZrDateTimeEdit(ZrDateTimeEdit::ModeDateTime, &window);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    edit->show();
    QTimer::singleShot(0, [&edit] {
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        delete edit.data();
        // The popup must still be there after the edit is deleted. The hour click followed by the
        // minute click ends it, which lets the blocked click() below return.
        const QList<QTableView *> views = popup->findChildren<QTableView *>();
        ASSERT_EQ(views.size(), 2);
        QTest::mouseClick(views[0]->viewport(), Qt::LeftButton, {},
                          views[0]->visualRect(views[0]->model()->index(0, 3)).center());
        QTest::mouseClick(views[1]->viewport(), Qt::LeftButton, {},
                          views[1]->visualRect(views[1]->model()->index(0, 2)).center());
    });
    dateTimeEditButtons(*edit)[1]->click();
    EXPECT_TRUE(edit.isNull());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QGuiApplication::clipboard()->clear();
}
