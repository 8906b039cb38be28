/*
 * Tests the dialog that lists the processes holding given files, and the table model behind it. A
 * child process started with the file as its standard input plays the holder. ShowProcessesDialog
 * blocks in a modal loop, so each such test first sets up a ModalDriver whose step waits for a
 * state of the dialog, inspects it and then answers it. The dialog's queries deliver their result
 * later through the event loop, so tests that need rows wait for them to appear.
 */
#include "ZrProcessesDialog.h"

#include "ZrModelContract.h"
#include "ZrToolsTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using Decision = ZrProcessesDialog::UserDecision;

// The driver's step for the processes dialog: once check() holds for it, first() runs on it and
// answer() answers it; a dialog still open a second later gets answer() again.
ZrTest::ModalDriver::Step onDialog(std::function<bool(ZrProcessesDialog &)> check, std::function<void(ZrProcessesDialog &)> first,
                                   std::function<void(ZrProcessesDialog &)> answer)
{
    // The step keeps its own state in the mutable lambda. Returning false means that the awaited
    // dialog or state is not there yet; a modal widget of another class is refused by the cast
    // before check() sees it.
    return ZrTest::ModalDriver::Step(
        [check, first, answer, done = false](QWidget *modal) mutable {
            auto *dialog = qobject_cast<ZrProcessesDialog *>(modal);
            if (!dialog || !check(*dialog))
                return false;
            if (!done) {
                // Set before first() runs, so a repeated call of the step goes straight to the
                // answer and the checks in first() are not made twice.
                done = true;
                // first may be an empty std::function, as in the Escape test, and calling an empty
                // one would throw.
                if (first)
                    first(*dialog);
            }
            answer(*dialog);
            return true;
        },
        QStringLiteral("the processes dialog"));
}

QDialogButtonBox *buttonBox(ZrProcessesDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
}

bool listsProcesses(ZrProcessesDialog &dialog)
{
    // The list is empty until a query has delivered its answer, so this serves as the condition to
    // wait for.
    return dialog.processesModel()->rowCount() > 0;
}

class ZrProcessesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrToolsTest::application();
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath("Corvella.dll");
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    void TearDown() override
    {
        // Without this the child could go on sleeping for up to 60 s with the file open. A test
        // that has already killed it skips the block.
        if (m_holder.state() != QProcess::NotRunning) {
            m_holder.kill();
            m_holder.waitForFinished();
        }
    }
    // A child that holds the file open as its standard input.
    void holdFile()
    {
        m_holder.setStandardInputFile(m_file);
        m_holder.start("sleep", {"60"});
        // The dialog must not be opened before the child runs with the file as its input, or its
        // first query could find no holder.
        ASSERT_TRUE(m_holder.waitForStarted());
    }

    QTemporaryDir m_dir;
    QString m_file;
    QProcess m_holder;
};

ZrRestartManagerSessionProcessInfo process(uint32_t id, const QString &name, int32_t type, uint32_t status)
{
    ZrRestartManagerSessionProcessInfo info;
    info.processId = id;
    // A fixed time in UTC, so the test can tell that the model hands it out converted to local
    // time.
    info.startTime = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    info.appName = name;
    info.applicationType = type;
    info.appStatus = status;
    return info;
}

// Reaches the columns the views do not show.
struct WideModel : ZrProcessesDialog::ProcessesModel
{
    // createIndex() does not check ranges, so at(0, 5) and at(3, 0) reach data() although the
    // model reports three columns and three rows.
    QModelIndex at(int row, int column) const { return createIndex(row, column); }
};

} // namespace

TEST(ZrProcessesModel, ContractTextsAndRows)
{
    ZrToolsTest::application();
    WideModel model;
    const auto contract = ZrTest::expectModelContract(&model);
    // The values are chosen for the tooltips checked below. Status 0x3 has two bits set and gives
    // two lines, Running and Stopped; 0x41 is 0x40 and 0x1 and gives Running and ShutdownMasked; 0
    // gives the Unknown text. Types 1000 and 3 have texts of their own, while 7 has none and
    // appears as the bare number.
    ZrRestartManagerSessionProcessInfos list {process(4711, "sleep", 1000, 0x3), process(12, "cat", 7, 0),
                                              process(3, "firebird", 3, 0x41)};
    model.setProcesses(std::move(list));
    // setProcesses takes the rows over and leaves the caller's list empty.
    EXPECT_TRUE(list.isEmpty());
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 3);

    EXPECT_EQ(model.data(model.index(0, 0)).toULongLong(), 4711u);
    // QDateTime compares points in time, so this holds in whatever time zone the test runs; the
    // time spec needs the separate check that follows.
    EXPECT_EQ(model.data(model.index(0, 1)).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(model.data(model.index(0, 1)).toDateTime().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "cat");

    // Columns beyond the three shown answer as well.
    struct Case
    {
        int row;
        int column;
        QString expected;
    } cases[] = {
        {0, 5, "RmStatusRunning: Application is currently running\n"
               "RmStatusStopped: Application stopped by Restart Manager"},
        {1, 5, "RmStatusUnknown: Application in unknown state or state not important"},
        {2, 5, "RmStatusRunning: Application is currently running\n"
               "RmStatusShutdownMasked: Shutdown action masked by filter"},
        {0, 4, "RmCritical: Application is critical system process"},
        {1, 4, "7"},
        {2, 4, "RmService: Application is an NT service"},
        {0, 0, "4711"},
        {2, 2, "firebird"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(model.data(model.at(c.row, c.column), Qt::ToolTipRole).toString(), c.expected)
            << c.row << "," << c.column;
    // process() does not set the restartable flag, so column 7 shows the value a new info object
    // starts with.
    EXPECT_EQ(model.data(model.at(0, 7)).toBool(), false);
    // Column 8 and row 3 are each one past the end and must give an invalid QVariant, as must a
    // role the model does not serve.
    EXPECT_FALSE(model.data(model.at(0, 8)).isValid());
    EXPECT_FALSE(model.data(model.at(3, 0)).isValid());
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());

    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "process id");
    EXPECT_EQ(model.headerData(7, Qt::Horizontal).toString(), "restartable");
    EXPECT_FALSE(model.headerData(8, Qt::Horizontal).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(model.headerData(row, Qt::Vertical).toInt(), row);

    model.setProcesses({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ZrProcessesDialogTest, HolderListedCancelChosen)
{
    holdFile();
    // A list instead of a single value: comparing it with one entry at the end also proves that
    // the inspection ran exactly once.
    QList<QDialogButtonBox::StandardButtons> buttons;
    ZrTest::ModalDriver driver({onDialog(
        listsProcesses,
        [&](ZrProcessesDialog &dialog) {
            const auto *model = dialog.processesModel();
            EXPECT_EQ(model->rowCount(), 1);
            // sleep is started directly and not through a shell, so the id known to QProcess is
            // that of the process holding the file.
            EXPECT_EQ(model->data(model->index(0, 0)).toLongLong(), m_holder.processId());
            EXPECT_EQ(model->data(model->index(0, 2)).toString(), "sleep");
            buttons.append(buttonBox(dialog)->standardButtons());
            const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR);
            QDir().mkpath(folder);
            dialog.grab().save(folder + "/ZrProcessesDialog.png");
        },
        [](ZrProcessesDialog &dialog) { buttonBox(dialog)->button(QDialogButtonBox::Cancel)->click(); })});
    EXPECT_EQ(ShowProcessesDialog({m_file}, {Decision::retry, Decision::cancel}), Decision::cancel);
    EXPECT_TRUE(driver.allStepsDone());
    EXPECT_EQ(buttons, QList<QDialogButtonBox::StandardButtons>({QDialogButtonBox::Retry | QDialogButtonBox::Cancel}));
}

TEST_F(ZrProcessesDialogTest, EscapeReturnsRetry)
{
    holdFile();
    // Escape counts as retry even though cancel is among the offered decisions. Nothing needs
    // inspecting here, so first is left empty.
    ZrTest::ModalDriver driver(
        {onDialog(listsProcesses, {}, [](ZrProcessesDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); })});
    EXPECT_EQ(ShowProcessesDialog(nullptr, {m_file}, {Decision::retry, Decision::cancel}), Decision::retry);
    EXPECT_TRUE(driver.allStepsDone());
}

TEST_F(ZrProcessesDialogTest, RetryOnlyAndClosesOnceTheHolderEnded)
{
    holdFile();
    QDialogButtonBox::StandardButtons buttons;
    // The holder ends while the dialog is open and the refresh button starts a new query. Its
    // empty result closes the dialog with retry, without a click on Retry. Should the dialog still
    // be open a second later, the step clicks refresh again.
    ZrTest::ModalDriver driver({onDialog(
        listsProcesses,
        [&](ZrProcessesDialog &dialog) {
            buttons = buttonBox(dialog)->standardButtons();
            m_holder.kill();
            // Waits for the child to be gone, so that the refresh that follows cannot list it any
            // more.
            m_holder.waitForFinished();
        },
        [](ZrProcessesDialog &dialog) { dialog.findChild<QPushButton *>(QStringLiteral("pushButtonRefresh"))->click(); })});
    EXPECT_EQ(ShowProcessesDialog({m_file}, {}), Decision::retry);
    EXPECT_TRUE(driver.allStepsDone());
    // An empty set of decisions still leaves a Retry button.
    EXPECT_EQ(buttons, QDialogButtonBox::Retry);
}

TEST_F(ZrProcessesDialogTest, NothingHoldsTheFileStaysOpenWithCancel)
{
    bool open = false;
    // listsProcesses would never hold here because no process has the file open. The step waits
    // for the Cancel button instead, which the caller did not ask for and which appears when
    // nothing was found. Unlike a list that becomes empty after showing a holder, this case keeps
    // the dialog open for an answer.
    ZrTest::ModalDriver driver({onDialog(
        [](ZrProcessesDialog &dialog) { return buttonBox(dialog)->button(QDialogButtonBox::Cancel) != nullptr; },
        [&](ZrProcessesDialog &dialog) {
            open = dialog.isVisible();
            EXPECT_EQ(dialog.processesModel()->rowCount(), 0);
            EXPECT_EQ(buttonBox(dialog)->standardButtons(), QDialogButtonBox::Retry | QDialogButtonBox::Cancel);
        },
        [](ZrProcessesDialog &dialog) { buttonBox(dialog)->button(QDialogButtonBox::Cancel)->click(); })});
    EXPECT_EQ(ShowProcessesDialog({m_file}, {Decision::retry}), Decision::cancel);
    EXPECT_TRUE(driver.allStepsDone());
    EXPECT_TRUE(open);
}

TEST_F(ZrProcessesDialogTest, AutomaticRefreshArmsOnlyWhenTicked)
{
    holdFile();
    for (const bool ticked : {true, false}) {
        ZrProcessesDialog dialog;
        auto *timer = dialog.findChild<QTimer *>(QStringLiteral("autoRefreshTimer"));
        ASSERT_NE(timer, nullptr);
        dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxAutoRefresh"))->setChecked(ticked);
        // Ticking the box arms the timer at once, before any query.
        EXPECT_EQ(timer->isActive(), ticked);
        dialog.registerFiles({m_file});
        dialog.refresh();
        // refresh() stops the timer for the time of the query, ticked or not, so no automatic
        // refresh comes due while one is running.
        EXPECT_FALSE(timer->isActive());
        QElapsedTimer waited;
        waited.start();
        // qWait runs the event loop, through which the answer arrives; 20 s bounds the wait if
        // none comes.
        while (dialog.processesModel()->rowCount() == 0 && !waited.hasExpired(20000))
            QTest::qWait(10);
        ASSERT_EQ(dialog.processesModel()->rowCount(), 1);
        // The arrival of the answer arms the timer again, but not when the box is unticked.
        EXPECT_EQ(timer->isActive(), ticked) << ticked;
        EXPECT_EQ(timer->interval(), 3457);
        EXPECT_FALSE(dialog.isQueryRunning());
    }
}

TEST_F(ZrProcessesDialogTest, DestroyedDuringAQuery)
{
    holdFile();
    auto dialog = std::make_unique<ZrProcessesDialog>();
    dialog->registerFiles({m_file});
    dialog->refresh();
    dialog->refresh(); // skipped while the first runs
    // Destroys the dialog right after a query was started, so the answer may come when its
    // receiver no longer exists.
    dialog.reset();
    QTest::qWait(20); // a late answer must find nothing to deliver to
}
