/*
 * Checks the progress windows by calling them as their owners do and reading the result from child
 * widgets, which are found by type or object name. Signals are counted with spies, and
 * processesEvents tells whether a setter lets pending events run. Cancelling reports to the owner
 * and leaves the window open. Saving the log blocks in a file dialog, so that test answers the
 * dialog through a modal driver. Every test that makes a window calls application() first, as
 * widgets need an application object.
 */
#include "ZrBaseTestSupport.h"
#include "ZrPlugInTestSupport.h"

#include "ZrBaseImporterPrivate.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrMultiProgressDialog.h"
#include "ZrProgressBar.h"
#include "ZrProgressDialog.h"
#include "ZrProgressWin.h"
#include "ZrTextEdit.h"
#include "ZrToolBarButton.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <climits>

namespace {

using ZrBaseTest::screenshot;

// Whether a call let a queued call through, i.e. processed pending events.
bool processesEvents(const std::function<void()> &call)
{
    bool ran = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    call();
    // Taken before the events are processed below, which would set the flag in any case. That last
    // processing is needed as well: the queued call refers to the local flag and must not be left
    // pending after the return.
    const bool result = ran;
    QCoreApplication::processEvents();
    return result;
}

struct BarState
{
    QString counter;
    int minimum;
    int maximum;
    int value;
    QString format;
};

// The object names are the link to the dialog: findChild gives null for a name that no child has,
// so renaming a child there means changing the names here.
BarState state(ZrMultiProgressDialog &dialog, const char *bar, const char *counter)
{
    auto *b = dialog.findChild<ZrProgressBar *>(QLatin1String(bar));
    auto *c = dialog.findChild<ZrLabel *>(QLatin1String(counter));
    return {c->text(), b->minimum(), b->maximum(), b->value(), b->format()};
}

} // namespace

TEST(ZrMultiProgressDialog, FormatMsGivesUnpaddedSecondsMinutesAndHours)
{
    // Milliseconds are cut, not rounded: 59999 gives 59. Zero and negative times give a dash,
    // while 1 ms is already 0 seconds. INT_MAX is 2147483 whole seconds, which is 596 hours with
    // 1883 seconds left, or 31 minutes and 23 seconds.
    const struct
    {
        int ms;
        const char *text;
    } cases[] = {
        {0, "-"},           {-1, "-"},          {INT_MIN, "-"},     {1, "0"},
        {999, "0"},         {59999, "59"},      {60000, "1:0"},     {65000, "1:5"},
        {3599999, "59:59"}, {3600000, "1:0:0"}, {3723000, "1:2:3"}, {INT_MAX, "596:31:23"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZrMultiProgressDialog::formatMs(c.ms), QLatin1String(c.text)) << c.ms;
}

// Each call from a known starting state: the counter, the bar's range, value and format.
TEST(ZrMultiProgressDialog, ProgressCallsSetCounterAndBar)
{
    ZrBaseTest::application();
    using Call = std::function<void(ZrMultiProgressDialog &)>;
    // The counter counts from the minimum: 15 in 10..20 is 5/10. A range of one step, or a
    // reversed one, makes the bar busy with 0..0 and "-/-". The widest range needs more than an
    // int, since 0 - INT_MIN is 2147483648. Setting the range 5..105 alone keeps the earlier value
    // 7, which lies inside it, and leaves the position in the counter open.
    const struct
    {
        const char *name;
        Call call;
        BarState primary;
    } cases[] = {
        {"progress 0..1 is busy",
         [](ZrMultiProgressDialog &d) { d.setPrimaryProgress(0, 1, 0); },
         {"-/-", 0, 0, 0, ""}},
        {"progress 10..20 at 15",
         [](ZrMultiProgressDialog &d) { d.setPrimaryProgress(10, 20, 15, "x"); },
         {"5/10", 10, 20, 15, "x"}},
        {"progress 0..2 at 2",
         [](ZrMultiProgressDialog &d) { d.setPrimaryProgress(0, 2, 2, "%v of %m"); },
         {"2/2", 0, 2, 2, "%v of %m"}},
        {"progress reversed range",
         [](ZrMultiProgressDialog &d) { d.setPrimaryProgress(20, 10, 15, "r"); },
         {"-/-", 0, 0, 0, "r"}},
        {"progress without overflow",
         [](ZrMultiProgressDialog &d) { d.setPrimaryProgress(INT_MIN, INT_MAX, 0); },
         {"2147483648/4294967295", INT_MIN, INT_MAX, 0, ""}},
        {"range 5..105",
         [](ZrMultiProgressDialog &d) { d.setPrimaryProgressRange(5, 105); },
         {"-/100", 5, 105, 7, ""}},
        {"range 5..6",
         [](ZrMultiProgressDialog &d) { d.setPrimaryProgressRange(5, 6); },
         {"-/-", 0, 0, 0, ""}},
        {"value in 10..20",
         [](ZrMultiProgressDialog &d) {
             d.setPrimaryProgress(10, 20, 11, "t");
             // Sets the counter as well, 18 - 10 = 8 of 10, and clears the text "t" because none
             // is given.
             d.setPrimaryProgressValue(18);
         },
         {"8/10", 10, 20, 18, ""}},
        {"value on a busy bar",
         [](ZrMultiProgressDialog &d) {
             d.setPrimaryProgress(0, 1, 0, "t");
             // A busy bar has no position, so the 18 is dropped: value and range stay 0 and the
             // counter stays "-/-".
             d.setPrimaryProgressValue(18);
         },
         {"-/-", 0, 0, 0, ""}},
        {"value and text leave the counter",
         [](ZrMultiProgressDialog &d) {
             d.setPrimaryProgress(10, 20, 11, "t");
             // Moves the bar alone: the counter keeps 11 - 10 = 1 although the value is now 19.
             d.setPrimaryValue(19);
             d.setPrimaryText("u");
         },
         {"1/10", 10, 20, 19, "u"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZrMultiProgressDialog dialog;
        // A starting state that every call changes.
        dialog.setPrimaryProgress(0, 10, 7, "start");
        // Values unlike the primary ones, so that a call reaching the wrong bar is noticed.
        dialog.setSecondaryProgress(0, 10, 3, "second");
        c.call(dialog);
        const BarState s = state(dialog, "primaryBar", "primaryCounter");
        EXPECT_EQ(s.counter, QLatin1String(c.primary.counter.toLatin1()));
        EXPECT_EQ(s.minimum, c.primary.minimum);
        EXPECT_EQ(s.maximum, c.primary.maximum);
        EXPECT_EQ(s.value, c.primary.value);
        EXPECT_EQ(s.format, c.primary.format);
        // The secondary bar is never touched by primary calls.
        const BarState second = state(dialog, "secondaryBar", "secondaryCounter");
        EXPECT_EQ(second.counter, QStringLiteral("3/10"));
        EXPECT_EQ(second.value, 3);
        EXPECT_EQ(second.format, QStringLiteral("second"));
    }

    ZrMultiProgressDialog dialog;
    dialog.setSecondaryProgress(100, 300, 150, "files");
    // The counter keeps 150 - 100 = 50 of 200, although the bar goes to 200: the secondary calls
    // follow the same rule as the primary ones.
    dialog.setSecondaryValue(200);
    dialog.setSecondaryText("more");
    const BarState second = state(dialog, "secondaryBar", "secondaryCounter");
    EXPECT_EQ(second.counter, QStringLiteral("50/200"));
    EXPECT_EQ(second.value, 200);
    EXPECT_EQ(second.format, QStringLiteral("more"));
    // A busy bar still shows its text.
    dialog.setSecondaryProgress(0, 0, 0, "waiting");
    // text() is checked and not format(), because a plain QProgressBar returns an empty text while
    // its range is 0..0.
    EXPECT_EQ(dialog.findChild<ZrProgressBar *>(QStringLiteral("secondaryBar"))->text(),
              QStringLiteral("waiting"));
}

TEST(ZrMultiProgressDialog, TimerAccumulatesRunsAndStopsOnce)
{
    ZrBaseTest::application();
    ZrMultiProgressDialog dialog;
    EXPECT_EQ(dialog.getElapsedTime(), 0);
    // Stopping a timer that never ran must not add any time.
    dialog.stopTimer();
    EXPECT_EQ(dialog.getElapsedTime(), 0);

    dialog.startTimer();
    QTest::qWait(30);
    dialog.stopTimer();
    const int first = dialog.getElapsedTime();
    EXPECT_GE(first, 30);
    // A second stop must not count the finished run again.
    dialog.stopTimer();
    EXPECT_EQ(dialog.getElapsedTime(), first);
    QTest::qWait(10);
    EXPECT_EQ(dialog.getElapsedTime(), first);

    // Resuming without reset adds to the earlier run; while running the clock counts.
    dialog.startTimer(false);
    QTest::qWait(30);
    // The earlier run plus the wait of 30 ms, read while the timer is still running; after the
    // stop below the sum has to hold as well.
    EXPECT_GE(dialog.getElapsedTime(), first + 30);
    dialog.stopTimer();
    EXPECT_GE(dialog.getElapsedTime(), first + 30);
    dialog.startTimer(true);
    // A reset drops both earlier runs. The first one took at least 30 ms, and hardly any time has
    // passed since the restart.
    EXPECT_LT(dialog.getElapsedTime(), first);
    dialog.hide();
    EXPECT_EQ(dialog.getElapsedTimeAsString(),
              ZrMultiProgressDialog::formatMs(dialog.getElapsedTime()));

    dialog.setRemainingTime(3723000);
    EXPECT_EQ(dialog.getRemainingTime(), 3723000);
    EXPECT_EQ(dialog.getRemainingTimeAsString(), QStringLiteral("1:2:3"));
    auto *remaining = dialog.findChild<ZrLabel *>(QStringLiteral("remainingTime"));
    EXPECT_EQ(remaining->text(), QStringLiteral("Time remaining: 1:2:3"));
    dialog.retranslateUi();
    // Translating again puts the bare label back, and the time is not shown in it until it is set
    // anew. Before that, 3723000 ms were 1 hour, 2 minutes and 3 seconds.
    EXPECT_EQ(remaining->text(), QStringLiteral("Time remaining: "));
}

// Cancel and Escape only report; the owner closes. Return does not accept.
TEST(ZrMultiProgressDialog, CancelReportsAndLeavesTheWindowOpen)
{
    ZrBaseTest::application();
    for (const bool disable : {false, true}) {
        SCOPED_TRACE(disable);
        ZrMultiProgressDialog dialog;
        dialog.setDisableCancelButtonWhenClicked(disable);
        QSignalSpy abort(&dialog, &ZrMultiProgressDialog::notifyAbortClicked);
        QSignalSpy accepted(&dialog, &ZrBaseWindow::accepted);
        dialog.show();
        ZrToolBarButton *cancel = dialog.stockToolButton(ZrBaseWindow::sbCancel);
        ASSERT_TRUE(cancel);
        // The window may have no help button at all, hence the null check before asking for its
        // visibility.
        EXPECT_FALSE(dialog.helpButton() && dialog.helpButton()->isVisible());
        EXPECT_TRUE(dialog.isVisible());

        // Return and Enter are separate key codes in Qt, the second one for the keypad, so both
        // are tried.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QTest::keyClick(&dialog, Qt::Key_Enter);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(accepted.count(), 0);
        EXPECT_EQ(abort.count(), 0);

        cancel->click();
        EXPECT_EQ(abort.count(), 1);
        EXPECT_TRUE(dialog.isVisible());
        // Disabled only when the dialog was told so; the abort was reported in both rounds.
        EXPECT_EQ(cancel->isEnabled(), !disable);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // Escape reports even when the button has been disabled by the click, so the count is 2 in
        // both rounds.
        EXPECT_EQ(abort.count(), 2);
        EXPECT_TRUE(dialog.isVisible());

        dialog.hide();
        EXPECT_FALSE(dialog.isVisible());
        dialog.show();
        // Showing the dialog again enables the button, so a dialog that is used twice can be
        // cancelled the second time too.
        EXPECT_TRUE(cancel->isEnabled());
    }
}

TEST(ZrMultiProgressDialog, DescriptionAndTimeLabelsShowWhenAsked)
{
    ZrBaseTest::application();
    ZrMultiProgressDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Kopieren"));
    auto *description = dialog.findChild<ZrLabel *>(QStringLiteral("description"));
    auto *elapsed = dialog.findChild<ZrLabel *>(QStringLiteral("elapsedTime"));
    auto *remaining = dialog.findChild<ZrLabel *>(QStringLiteral("remainingTime"));
    dialog.show();
    EXPECT_FALSE(description->isVisible());
    EXPECT_FALSE(elapsed->isVisible());
    EXPECT_FALSE(remaining->isVisible());
    EXPECT_GE(dialog.width(), 400);

    // Set while the window is already open: the labels have to appear without another show().
    dialog.setDescription(QStringLiteral("Dateien werden kopiert"));
    dialog.setShowElapsedTime(true);
    dialog.setShowRemainingTime(true);
    dialog.setPrimaryProgress(0, 12, 5, QStringLiteral("Ordner %v von %m"));
    dialog.setSecondaryProgress(0, 0, 0, QStringLiteral("Zeichnung.dwg"));
    dialog.setRemainingTime(125000);
    EXPECT_TRUE(description->isVisible());
    // The timer was not started, so the label has its text but no time behind it.
    EXPECT_EQ(elapsed->text(), QStringLiteral("Time elapsed: "));
    EXPECT_TRUE(remaining->isVisible());
    // Lets the layout take in the labels that have just appeared before the picture is taken.
    QCoreApplication::processEvents();
    screenshot(dialog, "ZrMultiProgressDialog");

    // An empty description hides its label again, so that no blank line is left in the window.
    dialog.setDescription(QString());
    EXPECT_FALSE(description->isVisible());
    EXPECT_TRUE(description->text().isEmpty());
}

// Every close attempt is a cancel request; the window stays.
TEST(ZrProgressDialog, ClosingCancelsAndKeepsTheWindow)
{
    ZrBaseTest::application();
    ZrProgressDialog dialog(nullptr, true);
    QSignalSpy cancel(&dialog, &ZrProgressDialog::cancelClicked);
    dialog.show();
    EXPECT_FALSE(dialog.wasCanceled());
    // close() returns false because the window refuses to close. The second attempt is reported as
    // well, although the dialog already counts as cancelled.
    EXPECT_FALSE(dialog.close());
    EXPECT_FALSE(dialog.close());
    EXPECT_EQ(cancel.count(), 2);
    EXPECT_TRUE(dialog.wasCanceled());
    EXPECT_TRUE(dialog.isVisible());
    ZrToolBarButton *button = dialog.stockToolButton(ZrBaseWindow::sbCancel);
    ASSERT_TRUE(button);
    // The button ends in the same signal as closing, so the count goes on from 2 to 3.
    button->click();
    EXPECT_EQ(cancel.count(), 3);
    EXPECT_TRUE(dialog.isVisible());
    // hide() is not taken as a close attempt and is the way for the owner to remove the window.
    dialog.hide();
    EXPECT_FALSE(dialog.isVisible());

    // Without the tool bar there is no Cancel button to find.
    ZrProgressDialog plain(nullptr, false);
    EXPECT_FALSE(plain.stockToolButton(ZrBaseWindow::sbCancel));
    EXPECT_EQ(plain.windowModality(), Qt::WindowModal);
}

TEST(ZrProgressDialog, StartsBusyCentredAndSetsValues)
{
    ZrBaseTest::application();
    for (const bool toolBar : {true, false}) {
        SCOPED_TRACE(toolBar);
        ZrProgressDialog dialog(nullptr, toolBar);
        EXPECT_EQ(dialog.text(),
                  QStringLiteral("Please wait while this operation is in progress..."));
        EXPECT_EQ(dialog.minimum(), 0);
        EXPECT_EQ(dialog.maximum(), 0);
        // The height depends on the tool bar, 120 with it and 60 without. Both sizes are adjusted
        // to the dialog's resolution, so the test asks the same helper instead of comparing
        // pixels.
        EXPECT_EQ(dialog.size(), ZrHighDpi::getDpiAdjustedSize(340, toolBar ? 120 : 60, &dialog));
        dialog.setTitle(QStringLiteral("Sicherung"));
        dialog.show();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The top left corner lies half the dialog's size before the centre of the screen: for a
        // size of 340 by 120 that is 170 to the left and 60 up.
        EXPECT_EQ(dialog.pos(), screen.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sicherung"));

        dialog.setProgressRange(10, 50);
        EXPECT_EQ(dialog.minimum(), 10);
        EXPECT_EQ(dialog.maximum(), 50);
        // setProgressValue and setValueNoProcessEvents only move the bar. setValue below also
        // processes pending events, so other code may run inside that call, for example the
        // handling of a click on Cancel.
        EXPECT_FALSE(processesEvents([&] { dialog.setProgressValue(20); }));
        EXPECT_EQ(dialog.value(), 20);
        EXPECT_FALSE(processesEvents([&] { dialog.setValueNoProcessEvents(25); }));
        EXPECT_EQ(dialog.value(), 25);
        EXPECT_TRUE(processesEvents([&] { dialog.setValue(30); }));
        EXPECT_EQ(dialog.value(), 30);
        dialog.setRange(0, 4);
        // Each of the two setters moves one end of 0..4 and has to leave the other alone, which
        // ends in 1..3.
        dialog.setMinimum(1);
        dialog.setMaximum(3);
        EXPECT_EQ(dialog.minimum(), 1);
        EXPECT_EQ(dialog.maximum(), 3);
        if (toolBar) {
            dialog.setText(QStringLiteral("Die Datenbank wird gesichert..."));
            dialog.setValue(2);
            screenshot(dialog, "ZrProgressDialog");
        }
        dialog.hide();
    }
}

// Meter texts are Windows-1252; the bar follows the meter's calls.
TEST(ZrProgressWin, ShowsMeterTextsAndSteps)
{
    ZrBaseTest::application();
    ZrProgressWin win;
    auto *bar = win.findChild<ZrProgressBar *>();
    auto *log = win.findChild<ZrTextEdit *>();
    // The calls go through the base class, the way code that knows nothing but a meter reaches the
    // window.
    ZrProgMeter &meter = win;
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_FALSE(bar->isTextVisible());
    EXPECT_TRUE(log->isReadOnly());
    EXPECT_EQ(win.windowTitle(), QStringLiteral("Please wait..."));
    EXPECT_FALSE(win.windowIcon().isNull());

    meter.setLimit(3);
    EXPECT_EQ(bar->maximum(), 3);
    // start sets the value to the given 1 and writes the text, but lets no events run, unlike
    // progMeter and notify below.
    EXPECT_FALSE(processesEvents(
        [&] { meter.start(ZrProgMeterText(QStringLiteral("Import Plug-in Türen €")), 1); }));
    EXPECT_EQ(bar->value(), 1);
    EXPECT_TRUE(processesEvents([&] { meter.progMeter(); }));
    EXPECT_EQ(bar->value(), 2);
    EXPECT_TRUE(processesEvents([&] {
        // The literal is split because a hex escape takes every hex digit that follows: without
        // the break the "e" would become part of the escape for the ß. The bytes 80 and 9c are €
        // and œ in Windows-1252 but control characters in Latin-1, so they show which of the two
        // is used.
        meter.notify("Gr\xfc\xdf"
                     "e \x80 \x9c");
    }));
    meter.progMeter();
    // One step more than the limit: from 2 the bar goes to 3 and stays there.
    meter.progMeter();
    EXPECT_EQ(bar->value(), 3);
    // A null text is accepted and adds no line, as the log below shows.
    meter.notify(nullptr);
    EXPECT_EQ(log->toPlainText(), QStringLiteral("Import Plug-in Türen €\nGrüße € œ\n"));
    win.resize(650, 160);
    win.show();
    screenshot(win, "ZrProgressWin");
    win.clear();
    EXPECT_TRUE(log->toPlainText().isEmpty());
}

// The log is saved through the file dialog; a failing write is reported, never passed off as saved.
TEST(ZrProgressWin, SavesTheLogOrWarns)
{
    ZrBaseTest::application();
    QTemporaryDir dir;
    const QString readOnly = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    // A superuser can write to the folder in spite of its permissions, so the real state is asked
    // and the expected outcome of the read-only case follows it.
    const bool root = QFileInfo(readOnly).isWritable();

    ZrProgressWin win;
    win.notify("Zeile 1 \xe4");
    win.notify("Zeile 2");
    const QString text = win.findChild<ZrTextEdit *>()->toPlainText();
    // Saved and warned are both false only for the cancelled dialog, which is no failure.
    // /dev/full can be opened but fails on writing, so that case covers an error which checking
    // the open alone would miss.
    const struct
    {
        const char *name;
        QString answer; // empty: the dialog is cancelled
        bool saved;
        bool warned;
    } cases[] = {
        {"file", dir.filePath(QStringLiteral("log.txt")), true, false},
        {"cancelled", QString(), false, false},
        {"read-only folder", readOnly + QStringLiteral("/log.txt"), root, !root},
        {"missing folder", dir.filePath(QStringLiteral("missing/log.txt")), false, true},
        {"full disk", QStringLiteral("/dev/full"), false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList boxes;
        {
            // The driver has to be in place before saveAs, which does not return until the dialog
            // is answered. The inner block ends its work before the results are compared.
            ZrTest::ModalDriver driver(
                {ZrTest::ModalDriver::Step(
                     [&c](QWidget *modal) {
                         auto *dialog = qobject_cast<QFileDialog *>(modal);
                         // False tells the driver that this step does not belong to the window at
                         // hand.
                         if (!dialog)
                             return false;
                         if (c.answer.isEmpty()) {
                             dialog->reject();
                             return true;
                         }
                         // What the user types; selectFile leaves a focused name field alone.
                         return ZrTest::typeAndAccept(dialog, c.answer);
                     },
                     QStringLiteral("the save dialog")),
                 // The dialog's own question before replacing an existing file.
                 ZrTest::ModalDriver::Step(
                     [](QWidget *modal) {
                         auto *box = qobject_cast<QMessageBox *>(modal);
                         // The question comes for /dev/full, which exists already. The step looks
                         // for the English wording, so any other box is not confirmed by it but
                         // counted below.
                         if (!box || !box->text().contains(QStringLiteral("already exists")))
                             return false;
                         box->button(QMessageBox::Yes)->click();
                         return true;
                     },
                     QStringLiteral("the question whether to replace the file"))});
            EXPECT_EQ(win.saveAs(), c.saved);
            for (const auto &notice : driver.notices) {
                // Boxes answered by a step, such as the question about replacing, are left out.
                // What remains are the window's own warnings.
                if (notice.isMessageBox && !notice.byStep)
                    boxes.append(notice.caption + QLatin1Char('|') + notice.description);
            }
        }
        // Stops the test on a wrong number, because the first box is read right below.
        ASSERT_EQ(boxes.size(), c.warned ? 1 : 0) << qPrintable(boxes.join(QLatin1Char(';')));
        if (c.warned) {
            // Only the beginning is compared; the reason behind the line break comes from the
            // system and may differ.
            EXPECT_TRUE(boxes.first().startsWith(
                QStringLiteral("Application|Cannot write file %1:\n").arg(c.answer)))
                << qPrintable(boxes.first());
        }
        // Whatever the outcome, the log in the window has to stay as it was, so that the user can
        // try again.
        EXPECT_EQ(win.findChild<ZrTextEdit *>()->toPlainText(), text);
        if (c.saved) {
            // The file is UTF-8 although the meter texts came in as Windows-1252. The ä in the
            // first line would show a wrong encoding.
            EXPECT_EQ(QString::fromUtf8(ZrPlugInTest::readAll(c.answer)), text);
        }
    }
}
