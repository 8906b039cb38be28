/*
 * Exercises a tree view on a small two-level model: marking, stepping, row lookup, cached context
 * actions, CSV export and mouse signals. Marking is checked through checkStates, which flattens
 * the tree depth first into Alpha, A1, A2, Beta, Gamma, G1, so that one list describes the whole
 * tree. Whether marking changes check boxes or the selection depends on the selection mode, which
 * is why several tests set it first. The fixture does not show the view; tests that need real
 * geometry or key delivery show it and wait for the window. Some changes of the current index are
 * queued and need a turn of the event loop.
 */
#include "ZrAction.h"
#include "ZrTestSupport.h"
#include "ZrControlsTestSupport.h"
#include "ZrHeaderView.h"
#include "ZrTreeView.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two top-level rows with children, one without; three columns.
class TreeViewTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        model.setHorizontalHeaderLabels({"Name", "Size", "Note"});
        // A parent has to be in the model before item() can find it, so each child row follows its
        // parent. The quotes in A1's note and the semicolon in Beta's are there for the CSV test.
        addRow(nullptr, {"Alpha", "3", "first"});
        addRow(model.item(0), {"A1", "1", "say \"hi\""});
        addRow(model.item(0), {"A2", "2", ""});
        addRow(nullptr, {"Beta", "0", "x;y"});
        addRow(nullptr, {"Gamma", "9", "last"});
        addRow(model.item(2), {"G1", "4", "child"});
        view.setModel(&model);
        view.resize(320, 200);
    }

    // A null parent adds a top-level row. The model owns the items once the row is appended.
    void addRow(QStandardItem *parent, const QStringList &texts)
    {
        QList<QStandardItem *> items;
        for (const QString &text : texts) {
            auto *item = new QStandardItem(text);
            item->setCheckable(true);
            items.append(item);
        }
        if (parent)
            parent->appendRow(items);
        else
            model.appendRow(items);
    }

    // The check state of every row's first cell, depth first.
    QList<int> checkStates()
    {
        QList<int> states;
        // The invalid index starts the walk at the root and 0 picks the column. Returning true for
        // each index lets it go through all six rows, whether or not they are expanded.
        view.forEachModelIndexOfColumnRecursively(
            [&](const QModelIndex &index) {
                states.append(index.data(Qt::CheckStateRole).toInt());
                return true;
            },
            QModelIndex(), 0);
        return states;
    }

    // Six is the number of rows in the fixture's model, children included, and has to change along
    // with it.
    static QList<int> allOf(Qt::CheckState state) { return QVector<int>(6, static_cast<int>(state)).toList(); }

    QStandardItemModel model;
    ZrTreeView view;
};

} // namespace

TEST_F(TreeViewTest, CtrlAMarksEveryRowOnlyWhenMultiSelection)
{
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    int keys = 0;
    // The lambda is called directly during sendEvent, so the count is up to date as soon as ctrlA
    // returns.
    QObject::connect(&view, &ZrTreeView::keyPressed, [&](QKeyEvent *event) { keys += event->key() == Qt::Key_A; });
    const auto ctrlA = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(&view, &press);
    };
    ctrlA();
    EXPECT_EQ(checkStates(), allOf(Qt::Checked));
    EXPECT_EQ(keys, 1);
    // In single selection, marking works through the check boxes and leaves the selection alone.
    EXPECT_TRUE(view.selectionModel()->selectedIndexes().isEmpty());

    view.unMarkAll();
    EXPECT_EQ(checkStates(), allOf(Qt::Unchecked));
    // With multi-selection off nothing gets marked, but the key signal still goes out, so the
    // count rises to 2.
    view.setMultiSelection(false);
    ctrlA();
    EXPECT_EQ(checkStates(), allOf(Qt::Unchecked));
    EXPECT_EQ(keys, 2);

    // In extended selection marking is selecting.
    view.setMultiSelection(true);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.markAll();
    // The check boxes stay as they were; in this mode the selected rows carry the mark.
    EXPECT_EQ(checkStates(), allOf(Qt::Unchecked));
    EXPECT_FALSE(view.selectionModel()->selectedRows().isEmpty());
    view.unMarkAll();
    EXPECT_TRUE(view.selectionModel()->selectedRows().isEmpty());
}

TEST_F(TreeViewTest, ReturnSignalsReturnThenKeyThenReachesTheView)
{
    // One shared list shows the order across three signals, which separate spies would not.
    QStringList order;
    QObject::connect(&view, &ZrTreeView::returnPressed, [&] { order.append("return"); });
    QObject::connect(&view, &ZrTreeView::keyPressed, [&] { order.append("key"); });
    QObject::connect(&view, &QAbstractItemView::activated, [&] { order.append("activated"); });
    // The base view emits activated only for a valid current index, so a row has to be current
    // before the keys are sent.
    view.selectFirst();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(order, (QStringList{"return", "key", "activated", "return", "key", "activated"}));
}

TEST_F(TreeViewTest, SteppingTheCurrentTopLevelRow)
{
    QSignalSpy changed(&view, &ZrTreeView::changed);
    EXPECT_FALSE(view.selectNext()); // nothing current
    EXPECT_TRUE(view.selectFirst());
    // The return value tells whether the current row moved: the first row is already current, so
    // this gives false.
    EXPECT_FALSE(view.selectFirst());
    EXPECT_FALSE(view.selectPrevious());
    EXPECT_TRUE(view.selectNext());
    EXPECT_EQ(view.currentIndex(), model.index(1, 0));
    EXPECT_TRUE(view.selectLast());
    EXPECT_FALSE(view.selectNext());
    EXPECT_EQ(view.currentIndex(), model.index(2, 0));
    // Only the three successful steps, to rows 0, 1 and 2, emit the signal; the refused ones stay
    // silent.
    EXPECT_EQ(changed.count(), 3);

    // A child's row number is taken as a top-level row.
    const QModelIndex a1 = model.index(0, 0, model.index(0, 0));
    // A1 is row 0 below Alpha. Taken as top-level row 0, its next row is 1, which is Beta, and its
    // previous row would be -1, which gives an invalid index.
    EXPECT_EQ(view.getIndexOfNextRow(a1), model.index(1, 0));
    EXPECT_EQ(view.getIndexOfPreviousRow(a1), QModelIndex());
    EXPECT_EQ(view.getIndexOfRow(3), QModelIndex());

    // This view has no model at all, so the lookups have to cope without one.
    ZrTreeView empty;
    EXPECT_FALSE(empty.getIndexOfLastRow().isValid());
    EXPECT_FALSE(empty.selectFirst());
}

TEST_F(TreeViewTest, MarkingLevelsChildrenAndSingleIndexes)
{
    const QModelIndex alpha = model.index(0, 0);
    const QModelIndex a2 = model.index(1, 0, alpha);
    view.setCurrentIndex(a2);
    view.markAllOfCurIndexLevel();
    // The level of A2 is made up of the children of Alpha, so A1 and A2 are checked (2) while
    // Alpha itself stays at 0.
    EXPECT_EQ(checkStates(), (QList<int>{0, 2, 2, 0, 0, 0}));
    view.setCurrentIndex(alpha);
    // Clears the marks left from the step above, so that the next list shows only Gamma and G1.
    view.unMarkCurIndexAndChildren();
    view.setCurrentIndex(model.index(2, 0));
    view.markCurIndexAndChildren();
    EXPECT_EQ(checkStates(), (QList<int>{0, 0, 0, 0, 2, 2}));

    view.setSelectionMode(QAbstractItemView::SingleSelection);
    // The check state changes at once, but the current index moves only when the event loop runs,
    // hence the checks before and after processEvents.
    view.markIndex(model.index(1, 0));
    EXPECT_EQ(model.index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_NE(view.currentIndex(), model.index(1, 0)); // queued
    QCoreApplication::processEvents();
    EXPECT_EQ(view.currentIndex(), model.index(1, 0));
    EXPECT_TRUE(view.selectionModel()->isRowSelected(1, QModelIndex()));

    // A row gone before the queued call runs is not made current.
    view.markIndex(model.index(0, 0, model.index(2, 0)));
    // G1 disappears between the request and the queued call. Beta, current since the step before,
    // has to stay current.
    model.item(2)->removeRow(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.currentIndex(), model.index(1, 0));
}

TEST_F(TreeViewTest, ContextFunctionsAreCachedUntilRetranslated)
{
    ZrAction *checkAll = view.addContextFunction(ZrTreeView::CheckAll);
    ASSERT_NE(checkAll, nullptr);
    // The first call creates the action and later ones return the same pointer, so callers share
    // it and must not delete it; the view is its parent.
    EXPECT_EQ(view.addContextFunction(ZrTreeView::CheckAll), checkAll);
    EXPECT_EQ(checkAll->parent(), &view);
    // A value outside the known functions gives null, which a caller has to expect.
    EXPECT_EQ(view.addContextFunction(static_cast<ZrTreeView::ContextFunctions>(8)), nullptr);

    // Single selection makes the result of the two marking actions readable from the check states.
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    checkAll->trigger();
    EXPECT_EQ(checkStates(), allOf(Qt::Checked));
    view.addContextFunction(ZrTreeView::CheckNone)->trigger();
    EXPECT_EQ(checkStates(), allOf(Qt::Unchecked));
    view.addContextFunction(ZrTreeView::ExpandAll)->trigger();
    EXPECT_TRUE(view.isExpanded(model.index(0, 0)));
    view.addContextFunction(ZrTreeView::CollapseAll)->trigger();
    EXPECT_FALSE(view.isExpanded(model.index(0, 0)));

    // Retranslating drops the cached actions, so the next request makes a new one. The old action
    // stays alive as a child of the view, so a menu that still holds it is not left with a
    // dangling pointer.
    view.retranslateUi();
    ZrAction *again = view.addContextFunction(ZrTreeView::CheckAll);
    EXPECT_NE(again, checkAll);
    EXPECT_EQ(checkAll->parent(), &view);
}

TEST_F(TreeViewTest, RowMatchingStopsAtTheFirstDepthFirstMatch)
{
    QStringList visited;
    const QModelIndex found = view.getIndexOfRowMatching([&](const QModelIndex &index) {
        visited.append(index.data().toString());
        return index.data().toString().endsWith('2');
    });
    EXPECT_EQ(found, model.index(1, 0, model.index(0, 0)));
    // Beta, Gamma and G1 are missing, which proves that the search ended at A2. Nothing was
    // expanded, so collapsed children are searched too.
    EXPECT_EQ(visited, (QStringList{"Alpha", "A1", "A2"}));
    // An empty matcher counts as no match and must not be called.
    EXPECT_FALSE(view.getIndexOfRowMatching({}).isValid());
    EXPECT_FALSE(view.getIndexOfRowMatching([](const QModelIndex &) { return false; }).isValid());
}

TEST_F(TreeViewTest, CsvExportWritesVisibleColumnsInVisualOrderReadableByPython)
{
    ASSERT_NE(view.headerView(), nullptr);
    view.header()->setSectionHidden(1, true);
    // moveSection takes visual positions: Note goes from place 2 to place 0. With Size hidden, the
    // exported order is Note, Name.
    view.header()->moveSection(2, 0);
    QTemporaryDir folder;
    const QString path = folder.filePath("tree.csv");
    ASSERT_TRUE(view.csvExport(path, ";"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Every field is quoted, quotes inside it are doubled, and a separator follows the last field
    // too, before the CR LF. So say "hi" becomes "say ""hi""" in the file.
    EXPECT_TRUE(bytes.startsWith("\"Note\";\"Name\";\r\n\"first\";\"Alpha\";\r\n\"say \"\"hi\"\"\";\"A1\";\r\n"));

    QProcess python;
    // Python's csv module serves as an independent reader. newline='' hands it the line ends
    // unchanged, as the module requires.
    python.start(ZrTest::python3(), {"-c", "import csv, json, sys\n"
                                   "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                   "    print(json.dumps([r for r in csv.reader(f, delimiter=';')]))\n",
                             path});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // The separator at the end of each line reads back as an empty third field. The semicolon in
    // Beta's note must not split that field.
    const QList<QStringList> expected = {{"Note", "Name", ""},  {"first", "Alpha", ""}, {"say \"hi\"", "A1", ""},
                                         {"", "A2", ""},        {"x;y", "Beta", ""},    {"last", "Gamma", ""},
                                         {"child", "G1", ""}};
    // Output that can't be parsed gives an empty array. Stopping here reports that and keeps the
    // loop within both lists.
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows.at(i).toVariant().toStringList(), expected.at(i)) << i;
}

TEST_F(TreeViewTest, CsvExportFailuresAndEmptyModel)
{
    QTemporaryDir folder;
    // The parent folder does not exist, so the file can't be opened. The export must not create
    // the folder or leave anything behind either.
    EXPECT_FALSE(view.csvExport(folder.filePath("missing/tree.csv"), ";"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    // The device accepts the open and refuses every write.
    if (QFile::exists("/dev/full")) {
        // With buffered output such an error may show up only at the flush, so success can't be
        // judged from the open or the first write alone.
        EXPECT_FALSE(view.csvExport("/dev/full", ";"));
    }

    QStandardItemModel empty;
    empty.setHorizontalHeaderLabels({"A", "B"});
    view.setModel(&empty);
    const QString path = folder.filePath("empty.csv");
    ASSERT_TRUE(view.csvExport(path, ","));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The header line is written even when there are no rows.
    EXPECT_EQ(file.readAll(), QByteArray("\"A\",\"B\",\r\n"));
}

TEST_F(TreeViewTest, MouseSignalsAndRightClickMakesCurrentInSingleSelection)
{
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Taken after the window is exposed, since the row's position depends on the final layout.
    const QPoint beta = view.visualRect(model.index(1, 0)).center();
    QSignalSpy left(&view, &ZrTreeView::mouseLeftClicked);
    QSignalSpy right(&view, &ZrTreeView::mouseRightClicked);
    QSignalSpy middle(&view, &ZrTreeView::mouseMidClicked);
    QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier, beta);
    ASSERT_EQ(right.count(), 1);
    // The index is the second argument of this signal, whereas the left-click signal below carries
    // it first.
    EXPECT_EQ(right.at(0).at(1).value<QModelIndex>(), model.index(1, 0));
    EXPECT_EQ(view.currentIndex(), model.index(1, 0));
    QTest::mouseClick(view.viewport(), Qt::MiddleButton, Qt::NoModifier, beta);
    // This point is below the last row. The click is still signalled, with an invalid index, so
    // receivers have to check it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, view.viewport()->height() - 3));
    EXPECT_EQ(middle.count(), 1);
    ASSERT_EQ(left.count(), 1);
    EXPECT_FALSE(left.at(0).at(0).value<QModelIndex>().isValid());
    grab(view, "ZrTreeView");
}

TEST_F(TreeViewTest, FrameAndGridSwitches)
{
    const QFrame::Shape original = view.frameShape();
    view.setFrameIsVisible(false);
    EXPECT_EQ(view.frameShape(), QFrame::NoFrame);
    view.setFrameIsVisible(true);
    // Showing the frame again has to bring back the shape it had before, not some fixed default.
    EXPECT_EQ(view.frameShape(), original);
    view.setShowGrid(false);
    EXPECT_FALSE(view.getShowGrid());
    view.setShowGrid(true);
    EXPECT_TRUE(view.getShowGrid());
}
