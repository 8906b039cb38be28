/*
 * Drives the grid widget over a table model and a test database, and checks its keys, clicks,
 * actions, sorting, stored layout, CSV export, row locks and debug window. A subclass replaces the
 * add, delete and edit hooks with counters, so a key press can be checked without changing a
 * record. The fixture registers the settings, and makeGrid builds grid and model, binds the column
 * query and lets load fetch the ids whose rows the model then shows. A test has to call makeGrid
 * before it touches the grid or the model, and dropModel takes them down again, so a second grid
 * can read what the first one stored.
 */
#include "ZrGridModelFixture.h"
#include "ZrTestSupport.h"

#include "ZrAction.h"
#include "ZrGridFindWin.h"
#include "ZrGridItem.h"
#include "ZrGridWidget.h"
#include "ZrHeaderView.h"
#include "ZrLineEdit.h"
#include "ZrModelContract.h"
#include "ZrSettings.h"
#include "ZrSettingsFiles.h"
#include "ZrTableGridModel.h"
#include "ZrTestDatabase.h"
#include "ZrToolButton.h"
#include "ZrTreeView.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// SetUp registers these names with a default before a grid is built; the tests then hand them to
// the grid and read the stored values back directly.
const char kColumns[] = "grid.test.columns";
const char kMultiMark[] = "grid.test.multimark";
const char kNotify[] = "grid.test.multimark.notify";

// A grid whose hooks count their calls.
class CountingGrid : public ZrGridWidget
{
public:
    // The lambda holds its own copy of the shared pointer, so the buffer lives as long as the
    // callable does, and repeated calls hand out the same buffer.
    CountingGrid(ZrSqlDatabase &database, const std::shared_ptr<ZrSqlGridBuffer> &buffer)
        : ZrGridWidget(database, [buffer] { return buffer; }, nullptr)
    {
    }

    using ZrGridWidget::debugLog;
    using ZrGridWidget::sort;
    using ZrGridWidget::unlockRows;

    // The counters only grow; a test that wants the effect of one key or click sets them back to 0
    // first.
    int adds = 0;
    int deletes = 0;
    int edits = 0;
    // One entry per edit call, in call order. Resetting the counter does not clear this list, so
    // its size can be larger than edits.
    QList<QModelIndex> edited;

protected:
    // Neither this hook nor deleteItems calls the base class, so the key tests leave the records
    // alone.
    void add() override { ++adds; }
    void deleteItems(int) override { ++deletes; }

private:
    // Stores a copy of the index, because the pointer need not stay valid after the call. A null
    // pointer is recorded as an invalid index, which a test can tell from a real row.
    void edit(const QModelIndex *index) override
    {
        ++edits;
        edited << (index ? *index : QModelIndex());
    }
};

class ZrGridWidgetTest : public ZrGridModelTesting::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        ZrSettings *settings = ZrSettings::instance();
        // Starting values: no stored column layout, multi mark off, its notice on and no
        // remembered export folder. Tests that need something else write it themselves.
        settings->useSetting(QLatin1String(kColumns), ZrSettings::User, QByteArray(), QString());
        settings->useSetting(QLatin1String(kMultiMark), ZrSettings::User, false, QString());
        settings->useSetting(QLatin1String(kNotify), ZrSettings::User, true, QString());
        settings->useSetting(QStringLiteral("grid.csvExport.lastSavePath"), ZrSettings::User, QString(), QString());
        settings->setCache(false);
    }

    void dropModel() override
    {
        // The contract watches the model, so it goes before the grid. Objects released with
        // deleteLater would otherwise wait for an event loop, so their deletion is forced here.
        // m_model keeps its old address and must not be used until makeGrid sets it again.
        m_contract.reset();
        m_grid.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A grid over a table model of id, mark column, name and seconds, its first rows fetched.
    void makeGrid(int rows = 10, bool show = true)
    {
        m_grid = std::make_unique<CountingGrid>(*GetDatabaseData(), m_buffer);
        m_model = new ZrTableGridModel(m_buffer);
        m_model->setUseMultiMark(true);
        // Attached before the grid gets the model, so whatever setModel and the later fetches do
        // to the model is already being watched.
        m_contract = ZrTest::expectModelContract(m_model);
        m_grid->setModel(m_model);
        // A new model learns its columns from a new prepare: each grid's text differs.
        bindFlat(QStringLiteral("select id, '' as mark, name, secs from grid_rows where id = ? and %1 = %1").arg(++m_grids));
        m_grid->resize(640, 360);
        if (show) {
            // Waits for the real window, since geometry and focus are not settled before it is
            // exposed. A failed assertion leaves makeGrid only, not the test that called it.
            m_grid->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(m_grid.get(), 10000));
        }
        // With 0 rows nothing is fetched, which leaves the test to set up sorting, settings or a
        // fetch of its own.
        if (rows > 0)
            load(rows);
    }

    void load(int rows)
    {
        // The refresh comes first, so that the grid is already waiting when the new ids arrive.
        m_grid->refresh();
        ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id <= %1 order by id").arg(rows)));
        // The end of the fetch is not taken as proof that the model has its rows, so the count is
        // awaited separately. It relies on ids running from 1 without gaps: load(4) asks for id <=
        // 4 and expects exactly 4 rows.
        ASSERT_TRUE(ZrBaseTest::waitFor([&] { return m_model->rowCount() == rows; }, 20000));
    }

    // Uses the name column, 2, and gives viewport coordinates, so mouse events built from it must
    // go to the viewport.
    QRect rowRect(int row) const { return m_grid->view()->visualRect(m_model->index(row, 2)); }

    // Declared before the contract because members are destroyed in reverse order: even without
    // dropModel the contract goes first.
    std::unique_ptr<CountingGrid> m_grid;
    ZrTableGridModel *m_model = nullptr;
    std::unique_ptr<ZrTest::ModelContract> m_contract;
    // Raised by makeGrid and put into the query text: the second grid gets "and 2 = 2", a
    // condition that is true for any row and only makes the text differ.
    int m_grids = 0;
};

} // namespace

TEST_F(ZrGridWidgetTest, KeysOfTheViewAndTheWidget)
{
    makeGrid();
    ZrTreeView *view = m_grid->view();
    view->setFocus();
    // Row 2 is the starting point for the Return check and for the Down key at the end, which
    // moves on to row 3.
    view->setCurrentIndex(m_model->index(2, 2));
    QSignalSpy copy(m_grid.get(), &ZrGridWidget::copyPressed);
    QSignalSpy paste(m_grid.get(), &ZrGridWidget::pastePressed);
    QSignalSpy cut(m_grid.get(), &ZrGridWidget::cutPressed);
    // Counts just the three clipboard letters, so other keys sent to the view do not disturb the
    // check.
    int seen = 0;
    QObject::connect(view, &ZrTreeView::keyPressed, [&seen](QKeyEvent *event) {
        if (event->key() == Qt::Key_C || event->key() == Qt::Key_V || event->key() == Qt::Key_X)
            ++seen;
    });
    QSignalSpy returned(m_grid.get(), &ZrGridWidget::returnPressed);

    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(copy.count(), 1);
    EXPECT_EQ(paste.count(), 1);
    EXPECT_EQ(cut.count(), 1);
    EXPECT_EQ(seen, 0) << "consumed before the view";
    // With Shift added the combination is no longer a copy: the signal count stays at 1 and the
    // key reaches the view instead.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(copy.count(), 1);
    EXPECT_EQ(seen, 1);

    // Return edits the current row and announces it.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(m_grid->edits, 1);
    ASSERT_EQ(returned.count(), 1);
    // The signal carries the index as its first argument; row 2 is the row made current above, and
    // the edit hook has to receive the same one.
    EXPECT_EQ(returned.at(0).at(0).value<QModelIndex>().row(), 2);
    EXPECT_EQ(m_grid->edited.value(0).row(), 2);

    // Keys reaching the widget: Control held, Shift not.
    const struct
    {
        // Each line gives one key press and the hook calls it must cause. Alt next to Control does
        // not block Insert, while Shift does.
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int adds, deletes, edits;
    } cases[] = {
        {Qt::Key_Insert, Qt::ControlModifier, 1, 0, 0},
        {Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier, 0, 0, 0},
        {Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier, 1, 0, 0},
        {Qt::Key_Insert, Qt::NoModifier, 0, 0, 0},
        {Qt::Key_Plus, Qt::ControlModifier, 1, 0, 0},
        {Qt::Key_BracketRight, Qt::ControlModifier, 1, 0, 0},
        {Qt::Key_Delete, Qt::ControlModifier, 0, 1, 0},
        {Qt::Key_Minus, Qt::ControlModifier, 0, 1, 0},
        {Qt::Key_E, Qt::ControlModifier, 0, 0, 1},
        {Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier, 0, 0, 0},
    };
    for (const auto &c : cases) {
        // Without the reset the counts would add up from line to line, and the first pass would
        // still see the edit made by Return.
        m_grid->adds = m_grid->deletes = m_grid->edits = 0;
        // Sent to the grid itself, not to its view as above, so this takes the widget's own key
        // handling.
        QTest::keyClick(m_grid.get(), c.key, c.modifiers);
        EXPECT_EQ(m_grid->adds, c.adds) << c.key << " " << int(c.modifiers);
        EXPECT_EQ(m_grid->deletes, c.deletes) << c.key << " " << int(c.modifiers);
        EXPECT_EQ(m_grid->edits, c.edits) << c.key << " " << int(c.modifiers);
    }

    // Down in the search field moves the view's current row.
    QTest::keyClick(&m_grid->findBar().edit(), Qt::Key_Down);
    // The keys since then have not moved the current row, so Down goes from 2 to 3.
    EXPECT_EQ(view->currentIndex().row(), 3);
}

TEST_F(ZrGridWidgetTest, OneDoubleClickAnnouncesTwiceAndEditsOnce)
{
    makeGrid();
    QSignalSpy doubled(m_grid.get(), &ZrGridWidget::doubleClicked);
    QWidget *viewport = m_grid->view()->viewport();
    const QPoint point = rowRect(1).center();
    // In a style that activates items on a single click the plain click would also activate the
    // row, and the counts below would not hold.
    ASSERT_FALSE(m_grid->view()->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
    // Drops whatever the plain click counted, so the single edit below belongs to the double
    // click. The signal spy is not reset and covers both gestures.
    m_grid->edits = 0;
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
    EXPECT_EQ(doubled.count(), 2);
    EXPECT_EQ(m_grid->edits, 1);
    // The edit hook got a null or invalid index here, unlike the Return key, which passes the
    // current row.
    EXPECT_FALSE(m_grid->edited.last().isValid());
}

TEST_F(ZrGridWidgetTest, ActionsAndMultiMark)
{
    makeGrid(4);
    // The valid keys run from 0 to 4, so 5 is the first value outside and has to give null, not a
    // new action.
    EXPECT_EQ(m_grid->getAction(static_cast<ZrGridWidget::Actions>(5)), nullptr);
    for (int key = 0; key <= 4; ++key) {
        ZrAction *action = m_grid->getAction(static_cast<ZrGridWidget::Actions>(key));
        ASSERT_NE(action, nullptr) << key;
        // Asking twice must return the same object, otherwise a checked or disabled state set on
        // one would be lost on the other. The grid as parent also takes care of deleting it.
        EXPECT_EQ(action, m_grid->getAction(static_cast<ZrGridWidget::Actions>(key))) << key;
        EXPECT_EQ(action->parent(), m_grid.get()) << key;
    }
    m_grid->setMultiMarkSetting(QLatin1String(kMultiMark));
    ZrAction *multiMark = m_grid->getAction(ZrGridWidget::MultiMarkAction);
    EXPECT_EQ(multiMark->text(), QStringLiteral("Mark"));
    EXPECT_EQ(m_grid->getAction(ZrGridWidget::CsvExportAction)->text(), QStringLiteral("CSV-Export"));
    EXPECT_FALSE(m_grid->getAction(ZrGridWidget::MarkAllAction)->isEnabled());
    EXPECT_EQ(m_grid->view()->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Nothing marked: the selected rows count.
    m_grid->view()->selectionModel()->select(m_model->index(1, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_grid->view()->selectionModel()->select(m_model->index(3, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(m_grid->markedIds(), (QList<int> {2, 4}));

    // Checking the action turns multi mark on without the notice; the setting remembers it.
    ZrTest::ModalDriver driver("Grid/multimark-notice");
    // trigger() behaves like a click: it flips the check state and emits triggered.
    multiMark->trigger();
    EXPECT_TRUE(m_model->multiMark());
    EXPECT_TRUE(m_grid->getAction(ZrGridWidget::MarkInvertAction)->isEnabled());
    EXPECT_EQ(m_grid->view()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(ZrSettings::instance()->readBool(QLatin1String(kMultiMark)));
    EXPECT_TRUE(driver.notices.isEmpty());

    // Marks id 1 through the check box in column 1. Inverting four rows with one mark leaves 2, 3
    // and 4, which now come from the marks and not from the selection.
    ASSERT_TRUE(m_model->setData(m_model->index(0, 1), Qt::Checked, Qt::CheckStateRole));
    m_grid->getAction(ZrGridWidget::MarkInvertAction)->trigger();
    EXPECT_EQ(m_grid->markedIds(), (QList<int> {2, 3, 4}));
    EXPECT_EQ(QModelIndexListToIntArray(m_grid->markedItems()), (std::vector<int> {2, 3, 4}));
    // Lets the changed marks be painted before the picture is taken.
    m_grid->view()->update();
    QCoreApplication::processEvents();
    ZrBaseTest::screenshot(*m_grid, "Grid/gridwidget-multimark");
    m_grid->getAction(ZrGridWidget::MarkNoneAction)->trigger();
    EXPECT_TRUE(m_model->markedItems().isEmpty());

    // Off, then on through a caller that wants the notice: shown once, "do not show again" unset.
    multiMark->trigger();
    EXPECT_FALSE(m_model->multiMark());
    m_grid->setMultiMarkNotifySetting(QLatin1String(kNotify));
    ASSERT_TRUE(ZrSettings::instance()->writeBool(QLatin1String(kNotify), true));
    // setChecked does not emit triggered, so toggleMultiMark is called by hand, with the argument
    // that lets the notice appear.
    multiMark->setChecked(true);
    m_grid->toggleMultiMark(false);
    EXPECT_TRUE(m_model->multiMark());
    ASSERT_EQ(driver.notices.size(), 1);
    EXPECT_EQ(driver.notices.at(0).caption, QStringLiteral("Multi mark enabled"));
    EXPECT_TRUE(ZrSettings::instance()->readBool(QLatin1String(kNotify)));

    // Not editable: no notice.
    multiMark->setChecked(false);
    m_grid->toggleMultiMark(false);
    m_grid->setEditable(false);
    multiMark->setChecked(true);
    m_grid->toggleMultiMark(false);
    EXPECT_EQ(driver.notices.size(), 1);
}

TEST_F(ZrGridWidgetTest, StoredMultiMarkTurnsOnAtTheFirstShowWithoutNotice)
{
    // Written before the grid exists, so the stored value is what the grid finds at its first
    // show.
    ASSERT_TRUE(ZrSettings::instance()->writeBool(QLatin1String(kMultiMark), true));
    // The grid stays hidden at first, because both setting names must be known before the show
    // that evaluates them.
    makeGrid(0, false);
    m_grid->setMultiMarkSetting(QLatin1String(kMultiMark));
    m_grid->setMultiMarkNotifySetting(QLatin1String(kNotify));
    ZrTest::ModalDriver driver("Grid/multimark-first-show");
    m_grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_grid.get(), 10000));
    EXPECT_TRUE(m_grid->getAction(ZrGridWidget::MultiMarkAction)->isChecked());
    EXPECT_TRUE(m_model->multiMark());
    // Section 1 is the mark column, which has its narrow width as soon as multi mark is on.
    EXPECT_EQ(m_grid->view()->header()->sectionSize(1), 26);
    // Gives a notice that was only queued the chance to open before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(driver.notices.isEmpty());
}

TEST_F(ZrGridWidgetTest, SortAndOrderBy)
{
    makeGrid(0);
    // The headers leave gaps on purpose: column 3 has no expression and column 2 no number. Column
    // 1, for example, answers "col1" and 10.
    m_model->setHeaderDataCallback(
        [](int section, Qt::Orientation, int) {
            return section == 3 ? QVariant() : QVariant(QStringLiteral("col%1").arg(section));
        },
        ZrGridWidget::OrderByExpressionRole);
    m_model->setHeaderDataCallback(
        [](int section, Qt::Orientation, int) { return section == 2 ? QVariant() : QVariant(section * 10); },
        ZrGridWidget::OrderByNumberRole);

    // Marker values: they show that buildOrderBy leaves both arguments as they were when the
    // sorted column has no expression.
    QString orderBy = QStringLiteral("untouched");
    QList<int> columns {7};
    m_grid->sort(3, Qt::AscendingOrder, false, -1);
    m_grid->buildOrderBy(orderBy, columns);
    EXPECT_EQ(orderBy, QStringLiteral("untouched"));
    EXPECT_EQ(columns, QList<int> {7});

    // The lines run in order on the same grid, and the third depends on the second. Sorting by
    // column 2 with 1 as second column gives both expressions, but only the number 10, since
    // column 2 has none.
    const struct
    {
        int column;
        Qt::SortOrder order;
        int second;
        const char *orderBy;
        QList<int> columns;
    } cases[] = {
        {0, Qt::AscendingOrder, -1, "(col0) asc", {0}},
        {2, Qt::DescendingOrder, 1, "(col2) desc , (col1) desc", {10}},
        // The same column and order: the second column is not looked at.
        {2, Qt::DescendingOrder, -1, "(col2) desc , (col1) desc", {10}},
        // A second column without expression adds nothing.
        {1, Qt::AscendingOrder, 3, "(col1) asc", {10}},
    };
    for (const auto &c : cases) {
        m_grid->sort(c.column, c.order, false, c.second);
        // Cleared before each call because buildOrderBy may leave its arguments untouched, and an
        // old result would then pass as a new one.
        orderBy.clear();
        columns.clear();
        m_grid->buildOrderBy(orderBy, columns);
        EXPECT_EQ(orderBy, QLatin1String(c.orderBy)) << c.column << " " << c.second;
        EXPECT_EQ(columns, c.columns) << c.column << " " << c.second;
        EXPECT_EQ(m_grid->view()->header()->sortIndicatorSection(), c.column);
        EXPECT_EQ(m_grid->view()->header()->sortIndicatorOrder(), c.order);
    }

    // With refresh the grid waits for the next fetch, which ends the waiting.
    m_grid->sort(2, Qt::AscendingOrder);
    EXPECT_FALSE(m_grid->findBar().filterButton().isEnabled());
    EXPECT_FALSE(m_grid->editable());
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id <= 3 order by name")));
    EXPECT_TRUE(m_grid->findBar().filterButton().isEnabled());
    EXPECT_TRUE(m_grid->editable());
    EXPECT_EQ(m_grid->currentSort(), qMakePair(2, Qt::AscendingOrder));
}

TEST_F(ZrGridWidgetTest, HeaderLayoutStoredRestoredAndCorruptIgnored)
{
    makeGrid(3);
    EXPECT_FALSE(m_grid->setColumnSettingName(QString()));
    // Blanks around the name are cut off. The next call passes the same name with other blanks,
    // which is no change and so returns false.
    EXPECT_TRUE(m_grid->setColumnSettingName(QStringLiteral(" %1 ").arg(QLatin1String(kColumns))));
    EXPECT_FALSE(m_grid->setColumnSettingName(QStringLiteral("  %1").arg(QLatin1String(kColumns))));
    EXPECT_EQ(m_grid->columnSettingName(), QLatin1String(kColumns));

    // Changes after a fetch started are saved as they happen (the last section stretches).
    m_grid->view()->header()->resizeSection(2, 222);
    const QByteArray stored = ZrSettings::instance()->readBinary(QLatin1String(kColumns));
    ASSERT_FALSE(stored.isEmpty());
    // The first grid has to be gone, so that the width of 222 can only come from the stored
    // layout.
    dropModel();

    makeGrid(0, false);
    // Set while the grid is hidden, so the layout is applied with the first show.
    ASSERT_TRUE(m_grid->setColumnSettingName(QLatin1String(kColumns)));
    m_grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_grid.get(), 10000));
    EXPECT_EQ(m_grid->view()->header()->sectionSize(2), 222);

    // A corrupt layout is ignored when a changed name reloads the columns at once.
    ZrSettings::instance()->useSetting(QStringLiteral("grid.test.corrupt"), ZrSettings::User, QByteArray(), QString());
    // Cut off in the middle of a tag, so it cannot be read as XML.
    ASSERT_TRUE(ZrSettings::instance()->writeBinary(QStringLiteral("grid.test.corrupt"), QByteArray("<columns><bro")));
    // A width other than the stored 222: if it is still 150 after the name changes, the broken
    // layout has touched nothing.
    m_grid->view()->header()->resizeSection(2, 150);
    EXPECT_TRUE(m_grid->setColumnSettingName(QStringLiteral("grid.test.corrupt")));
    EXPECT_EQ(m_grid->view()->header()->sectionSize(2), 150);
}

TEST_F(ZrGridWidgetTest, CsvExportThroughTheDialogAndToAFullDisk)
{
    makeGrid(3);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("rows.csv"));

    // Answers the file dialog with the chosen name and confirms replacing; keeps message texts.
    QStringList messages;
    // Builds a new driver for each export, so each run starts with the file dialog step again. The
    // messages list lives outside and collects over both runs.
    const auto exportTo = [&](const QString &chosen, const std::function<void()> &run) {
        ZrTest::ModalDriver driver(
            {ZrTest::ModalDriver::Step([chosen](QWidget *modal) { return ZrTest::typeAndAccept(modal, chosen); },
                                       QStringLiteral("the save dialog")),
             ZrTest::ModalDriver::Step(
                 [](QWidget *modal) {
                     auto *box = qobject_cast<QMessageBox *>(modal);
                     QAbstractButton *yes = box ? box->button(QMessageBox::Yes) : nullptr;
                     // Returning false says that this step could not answer the dialog, for
                     // example when it is no message box or has no Yes button.
                     if (!yes)
                         return false;
                     yes->click();
                     return true;
                 },
                 QStringLiteral("the question whether to replace the file"))});
        run();
        for (const auto &notice : driver.notices) {
            if (notice.isMessageBox)
                messages << notice.description;
        }
    };
    exportTo(target, [&] { m_grid->getAction(ZrGridWidget::CsvExportAction)->trigger(); });
    ASSERT_TRUE(QFile::exists(target));
    // Only the folder is remembered, not the file name.
    EXPECT_EQ(ZrSettings::instance()->readString(QStringLiteral("grid.csvExport.lastSavePath")), folder.path());

    // Python's csv module reads the file as an independent check of separator and quoting, so the
    // test does not rely on the grid's own idea of the format.
    QProcess python;
    python.start(ZrTest::python3(),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv,sys\nfor r in csv.reader(open(sys.argv[1], newline=''), delimiter=';'): "
                                 "print('|'.join(r))"),
                  target});
    ASSERT_TRUE(python.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << qPrintable(lines.join(QLatin1Char('\n')));
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("row 1"))) << qPrintable(lines.at(1));
    EXPECT_TRUE(lines.at(3).contains(QStringLiteral("16200"))) << qPrintable(lines.at(3));

    // A write that fails is reported naming the file.
    exportTo(QStringLiteral("/dev/full"), [&] { m_grid->csvExport(); });
    ASSERT_FALSE(messages.isEmpty());
    // The last message is taken because earlier entries can come from the first export or from the
    // replace question.
    EXPECT_TRUE(messages.last().contains(QStringLiteral("/dev/full"))) << qPrintable(messages.join(QLatin1Char('|')));
    // The folder is remembered although the write failed.
    EXPECT_EQ(ZrSettings::instance()->readString(QStringLiteral("grid.csvExport.lastSavePath")), QStringLiteral("/dev"));
}

TEST_F(ZrGridWidgetTest, SelectingARowNotFetchedYet)
{
    makeGrid(0);
    m_grid->refresh();
    // Started directly and not through load, which would wait for the rows. The selection below is
    // thus asked for while id 240 may still be on its way, and the grid has to keep the wish until
    // the row arrives.
    m_fetch->execute(QStringLiteral("select id from grid_rows order by id"), true);
    m_grid->selectById(240);
    ASSERT_TRUE(ZrBaseTest::waitFor(
        [&] { return m_grid->view()->currentIndex().data(ZrGridModel::RecordIdRole).toInt() == 240; }, 20000));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return m_model->rowCount() == 250; }, 20000));

    // A fetched row: current, selected, with a row above it still in sight.
    m_grid->selectById(100);
    EXPECT_EQ(m_grid->markedItem().data(ZrGridModel::RecordIdRole).toInt(), 100);
    EXPECT_EQ(m_grid->markedIds(), QList<int> {100});
    // Id 100 is in row 99, so a smaller row number at the top edge means that the row is not
    // pushed right up against it.
    EXPECT_LT(m_grid->view()->indexAt(QPoint(5, 5)).row(), 99);
    ZrBaseTest::screenshot(*m_grid, "Grid/gridwidget");
}

TEST_F(ZrGridWidgetTest, RowLocksSeenByAnotherProgram)
{
    other(QStringLiteral("insert into sys_users (id, name, u_us) values (5, 'Me', 'ME');"));
    makeGrid(4);
    m_grid->setLockType(LockProject);
    // Asked through m_databases and not through the grid, so the locks are seen from outside. The
    // ids are limited to the three records locked below.
    const QString count = QStringLiteral("select count(*) from sys_rowlocks where locktype = 8 and id_ref in (1, 2, 3);");
    QList<QModelIndex> rows {m_model->index(0, 0), m_model->index(1, 0), m_model->index(2, 0)};
    m_grid->lockRows(rows);
    EXPECT_EQ(m_databases.value(count), QStringLiteral("3"));
    // Locked again: the lock object is replaced, still one row per record.
    QList<QModelIndex> again {m_model->index(0, 0)};
    m_grid->lockRows(again);
    EXPECT_EQ(m_databases.value(count), QStringLiteral("3"));

    // Id 2 is locked and 99 is not. The unknown id is passed over, and the count falls from 3 to
    // 2.
    m_grid->unlockRows(QList<int> {2, 99});
    EXPECT_EQ(m_databases.value(count), QStringLiteral("2"));
    // Destroying the grid releases the two locks that are left, without an explicit unlock.
    dropModel();
    EXPECT_EQ(m_databases.value(count), QStringLiteral("0"));
}

TEST_F(ZrGridWidgetTest, DebugWindowFilledAndToggled)
{
    makeGrid(0);
    // The first press comes before anything is logged. After debugLog the window exists but is
    // hidden; the next press shows it and the one after hides it again.
    QTest::keyClick(m_grid->view(), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    m_grid->debugLog(QStringLiteral("select id from grid_rows"), {}, QStringLiteral("select * from grid_rows where id = ?"),
                     {QStringLiteral("1")}, QString(), {});
    QWidget *window = nullptr;
    // Looked up by class name among the top level widgets, since the grid is not asked for its
    // debug window here.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->inherits("ZrGridDebugWin"))
            window = top;
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    QTest::keyClick(m_grid->view(), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(m_grid->view(), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST(ZrGridWidgetFunctions, IdArrays)
{
    QSet<int> values {3, 1, 2};
    // A QSet has no defined order, so the expected array is built by walking the same unchanged
    // set instead of writing 1, 2, 3.
    std::vector<int> expected;
    for (int value : values)
        expected.push_back(value);
    EXPECT_EQ(QSetToIntArray(values), expected);
    EXPECT_TRUE(QSetToIntArray({}).empty());
    EXPECT_TRUE(QModelIndexListToIntArray({}).empty());
}
