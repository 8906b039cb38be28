/*
 * Checks the item model base classes and the handler that turns presses on view items into context
 * actions. Small models defined here expose the protected begin and end wrappers, so the tests can
 * open, nest and mismatch the change brackets and count the signals Qt sends. Two hand-built
 * trees, one with false parents, serve the integrity check and the visitors. The handler tests
 * drive a shown tree view with mouse and key events and compare the direct signal, the queued one
 * and the view's own reaction.
 */
#include "ZrAbstractItemModel.h"
#include "ZrAbstractItemViewContextActionHandler.h"
#include "ZrAbstractListModel.h"
#include "ZrAbstractTableModel.h"
#include "ZrControlsTestSupport.h"
#include "ZrModelContract.h"

#include <QCursor>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

namespace {

// A flat list of texts that lets the tests drive the protected wrappers.
class TextModel : public ZrAbstractItemModel
{
public:
    using ZrAbstractItemModel::data;
    // hasIndex() checks row and column against the counts, so a position outside the list gives an
    // invalid index instead of one pointing past the texts.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex &) const override { return QModelIndex(); }
    // A valid parent has no rows, which keeps the list flat for code that descends into children.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : texts.size(); }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }
    // The const data() of the base class ends up in this non-const overload, and the counter makes
    // that route visible. A row outside the list yields an empty text, since value() does not
    // fail.
    QVariant data(const QModelIndex &index, int role) override
    {
        ++nonConstCalls;
        return role == Qt::DisplayRole ? QVariant(texts.value(index.row())) : QVariant();
    }

    // Announces the new row before the text is added, as Qt requires; with one text present the
    // announced range is 1 to 1. Inside a reset the wrappers stay silent, but the text is added
    // all the same.
    void append(const QString &text)
    {
        beginInsertRowsInternal(QModelIndex(), texts.size(), texts.size());
        texts.append(text);
        endInsertRowsInternal();
    }

    using ZrAbstractItemModel::beginResetModelInternal;
    using ZrAbstractItemModel::dataChangedInternal;
    using ZrAbstractItemModel::endInsertRowsInternal;
    using ZrAbstractItemModel::endMoveRowsInternal;
    using ZrAbstractItemModel::endResetModelInternal;
    using ZrAbstractItemModel::beginMoveRowsInternal;

    QStringList texts;
    int nonConstCalls = 0;
};

class OneColumnList : public ZrAbstractListModel
{
public:
    using ZrAbstractListModel::data;
    // Ignores the parent and reports two rows everywhere, so the test can ask for index(1, 0).
    int rowCount(const QModelIndex & = QModelIndex()) const override { return 2; }
    QVariant data(const QModelIndex &, int) override { return QVariant(); }
};

// Children claim the wrong parent row.
class BrokenTree : public QStandardItemModel
{
public:
    // Moves each real parent down by one row: r0c0 claims r1 as its parent, while r1c0 asks for
    // row 2, which does not exist, and so looks like a top-level item. Top-level items keep their
    // invalid parent.
    QModelIndex parent(const QModelIndex &child) const override
    {
        const QModelIndex real = QStandardItemModel::parent(child);
        return real.isValid() ? QStandardItemModel::index(real.row() + 1, 0) : real;
    }
};

// Builds two top rows of two columns each. Only the cell in column 0 has children, one row of two
// cells, which gives r0 and x with r0c0 and y below r0. The model takes ownership of the items.
void fillTree(QStandardItemModel &model)
{
    for (int r = 0; r < 2; ++r) {
        QList<QStandardItem *> row {new QStandardItem(QString("r%1").arg(r)), new QStandardItem("x")};
        row[0]->appendRow({new QStandardItem(QString("r%1c0").arg(r)), new QStandardItem("y")});
        model.appendRow(row);
    }
}

} // namespace

TEST(ZrAbstractItemModel, ConstDataAndMimeDataGoThroughTheNonConstHooks)
{
    TextModel model;
    model.append("a");
    const QAbstractItemModel &base = model;
    EXPECT_EQ(base.data(base.index(0, 0)).toString(), "a");
    EXPECT_EQ(model.nonConstCalls, 1);
    // Qt's own mimeData() would return encoded data for a valid index. TextModel overrides no such
    // hook, and the result is null.
    EXPECT_EQ(base.mimeData({base.index(0, 0)}), nullptr);
}

TEST(ZrAbstractItemModel, NestedResetSendsOneBracketAndSwallowsRowAndDataSignals)
{
    TextModel model;
    model.append("a");
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The calls count a depth. The first begin takes it from 0 to 1, sends the signal and returns
    // true; the second makes it 2 and returns false. Of the two ends, only the one that returns to
    // 0 sends modelReset and returns true.
    EXPECT_TRUE(model.beginResetModelInternal());
    EXPECT_FALSE(model.beginResetModelInternal());
    // The row really is added here, but listeners learn of it only through the reset that closes
    // the bracket.
    model.append("b");
    EXPECT_FALSE(model.dataChangedInternal(model.index(0, 0), model.index(0, 0)));
    EXPECT_FALSE(model.endResetModelInternal());
    EXPECT_EQ(reset.count(), 0);
    EXPECT_TRUE(model.endResetModelInternal());

    EXPECT_EQ(aboutToReset.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    // After the bracket the wrappers send again.
    model.append("c");
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_TRUE(model.dataChangedInternal(model.index(0, 0), model.index(0, 0)));
    EXPECT_EQ(changed.count(), 1);
}

TEST(ZrAbstractItemModel, EndsWithoutTheirBeginSendNothing)
{
    TextModel model;
    model.append("a");
    const auto contract = ZrTest::expectModelContract(&model);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);

    // An end without its begin returns false and must not count down, or the next begin would
    // start from the wrong depth.
    EXPECT_FALSE(model.endResetModelInternal());
    EXPECT_FALSE(model.endInsertRowsInternal());
    EXPECT_FALSE(model.endMoveRowsInternal());
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 0);

    // The depth stayed at 0: a later bracket is a whole one.
    EXPECT_TRUE(model.beginResetModelInternal());
    EXPECT_TRUE(model.endResetModelInternal());
    EXPECT_EQ(reset.count(), 1);

    // A move Qt refuses leaves nothing pending.
    EXPECT_FALSE(model.beginMoveRowsInternal(QModelIndex(), 0, 0, QModelIndex(), 0));
    EXPECT_FALSE(model.endMoveRowsInternal());
    EXPECT_EQ(moved.count(), 0);
}

TEST(ZrAbstractItemModel, ListModelHasOneColumnUnderAnyParent)
{
    OneColumnList list;
    EXPECT_EQ(list.columnCount(), 1);
    // Qt's own list model reports no columns under a valid parent; this base class reports 1 there
    // too.
    EXPECT_EQ(list.columnCount(list.index(0, 0)), 1);
    EXPECT_FALSE(list.parent(list.index(1, 0)).isValid());
}

TEST(ZrAbstractItemModel, IntegrityCheckFindsAWrongParent)
{
    QStandardItemModel good;
    fillTree(good);
    EXPECT_TRUE(ZrAbstractItemModel::CheckIntegrityRecursive(good, QModelIndex()));

    BrokenTree broken;
    fillTree(broken);
    EXPECT_FALSE(ZrAbstractItemModel::CheckIntegrityRecursive(broken, QModelIndex()));
}

TEST(ZrAbstractItemModel, VisitorsWalkInOrderAndStopOnFalse)
{
    QStandardItemModel model;
    fillTree(model);
    QStringList seen;
    const ZrModelIndexVisitor record = [&](const QModelIndex &index) {
        seen << index.data().toString();
        return true;
    };

    // The walk goes depth first and cell by cell: after r0 come its children r0c0 and y, and only
    // then x, the second cell of the same row.
    EXPECT_TRUE(ZrAbstractItemModel::ForEachModelIndexRecursively(model, record, QModelIndex()));
    EXPECT_EQ(seen, QStringList({"r0", "r0c0", "y", "x", "r1", "r1c0", "y", "x"}));

    seen.clear();
    EXPECT_TRUE(ZrAbstractItemModel::ForEachModelIndexOfColumnRecursively(model, record, QModelIndex(), 0));
    EXPECT_EQ(seen, QStringList({"r0", "r0c0", "r1", "r1c0"}));

    seen.clear();
    // Without recursion only the direct children of the given parent are visited, row by row, so
    // r0c0 and y are missing.
    EXPECT_TRUE(ZrAbstractItemModel::ForEachModelIndex(model, record, QModelIndex()));
    EXPECT_EQ(seen, QStringList({"r0", "x", "r1", "x"}));

    int calls = 0;
    // The third call returns false, which ends the walk at once and becomes its result.
    EXPECT_FALSE(ZrAbstractItemModel::ForEachModelIndexRecursively(
        model, [&](const QModelIndex &) { return ++calls < 3; }, QModelIndex()));
    EXPECT_EQ(calls, 3);

    // A column beyond the count: the recursive walk fails, the flat one has nothing to do.
    EXPECT_FALSE(ZrAbstractItemModel::ForEachModelIndexOfColumnRecursively(model, record, QModelIndex(), 2));
    EXPECT_TRUE(ZrAbstractItemModel::ForEachModelIndexOfColumn(model, record, QModelIndex(), 2));
    // An empty visitor is accepted as a completed walk, and column -1 does not fail the way column
    // 2 does.
    EXPECT_TRUE(ZrAbstractItemModel::ForEachModelIndexOfColumnRecursively(model, {}, QModelIndex(), 0));
    EXPECT_TRUE(ZrAbstractItemModel::ForEachModelIndexOfColumnRecursively(model, record, QModelIndex(), -1));
}

namespace {

// Shows a tree view whose row numbers equal their availability: 0, 1 and 2, with row 3 holding a
// text that is no number. The handler gets only the view, so it has to find these values through
// the model.
class ContextActionTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        for (int availability : {0, 1, 2}) {
            auto *item = new QStandardItem(QString("item %1").arg(availability));
            // The handler reads the availability from this role, so the fixture and the handler
            // must agree on it.
            item->setData(availability, Qt::UserRole + 1);
            model.appendRow(item);
        }
        auto *text = new QStandardItem("not a number");
        text->setData("x", Qt::UserRole + 1);
        model.appendRow(text);
        view.setModel(&model);
        view.resize(300, 200);
        view.show();
        // Item rectangles and cursor positions are only of use once the window is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // The point is in viewport coordinates, so events that use it must go to the viewport, not to
    // the view.
    QPoint centre(int row) { return view.visualRect(model.index(row, 0)).center(); }

    QStandardItemModel model;
    QTreeView view;
    // The initialiser takes the address of view, which therefore has to be declared above. The
    // reverse order of destruction also lets the view go before its model.
    ZrAbstractItemViewContextActionHandler *handler = new ZrAbstractItemViewContextActionHandler(&view);
};

} // namespace

TEST_F(ContextActionTest, AvailabilityAndAltDecideWhetherAPressIsTaken)
{
    struct Case
    {
        int row;
        Qt::KeyboardModifiers modifiers;
        bool triggers;
    };
    // Availability 0 refuses every press, 1 takes it only with Alt, and 2 takes it either way. Row
    // 3 has no number and refuses even with Alt.
    const Case cases[] = {
        {0, Qt::NoModifier, false}, {0, Qt::AltModifier, false}, {1, Qt::NoModifier, false},
        {1, Qt::AltModifier, true}, {2, Qt::NoModifier, true},   {2, Qt::AltModifier, true},
        {3, Qt::AltModifier, false},
    };
    for (const Case &c : cases) {
        // Clears the current item left by the case before, which could otherwise pass for a
        // reaction to this press.
        view.setCurrentIndex(QModelIndex());
        QSignalSpy direct(handler, &ZrAbstractItemViewContextActionHandler::notifyContextAction);
        QSignalSpy delayed(handler, &ZrAbstractItemViewContextActionHandler::notifyContextActionDelayed);
        QTest::mousePress(view.viewport(), Qt::LeftButton, c.modifiers, centre(c.row));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, c.modifiers, centre(c.row));
        const QString label = QString("row %1, modifiers %2").arg(c.row).arg(int(c.modifiers));
        EXPECT_EQ(direct.count(), c.triggers ? 1 : 0) << label.toStdString();
        // Queued: nothing arrives before the event loop runs.
        EXPECT_EQ(delayed.count(), 0) << label.toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(delayed.count(), c.triggers ? 1 : 0) << label.toStdString();
        if (c.triggers) {
            EXPECT_EQ(delayed.first().first().value<QModelIndex>(), model.index(c.row, 0)) << label.toStdString();
        }
        // A taken press never reaches the view.
        EXPECT_EQ(view.currentIndex() == model.index(c.row, 0), !c.triggers) << label.toStdString();
    }
}

TEST_F(ContextActionTest, PressUsesItsOwnPositionNotTheCursor)
{
    // The cursor rests on row 0, which takes no press. A handler that asked the cursor for the
    // position would emit nothing for the press on row 2.
    QCursor::setPos(view.viewport()->mapToGlobal(centre(0)));
    QSignalSpy direct(handler, &ZrAbstractItemViewContextActionHandler::notifyContextAction);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre(2));
    ASSERT_EQ(direct.count(), 1);
    EXPECT_EQ(direct.first().first().value<QModelIndex>(), model.index(2, 0));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre(2));
}

TEST_F(ContextActionTest, AltSwitchesTheCursorOverAnAltItem)
{
    // Key events carry no position, so the item concerned has to come from where the cursor
    // stands: row 1, which needs Alt.
    QCursor::setPos(view.viewport()->mapToGlobal(centre(1)));
    QCoreApplication::processEvents();

    // Built as the platform sends them, with the state before the key; modifiers() toggles Alt.
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &altDown);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    // The stored state holds Alt, and the toggle makes it no modifier, so the hand gives way to
    // the arrow.
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(&view, &altUp);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);

    // Over an item open to any click the hand shows without Alt.
    QTest::mouseMove(view.viewport(), centre(2));
    // This event goes straight to the viewport, so the check does not hinge on how the platform
    // delivers the move made above.
    QMouseEvent move(QEvent::MouseMove, centre(2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(handler->getView(), &view);
    EXPECT_EQ(handler->getViewport(), view.viewport());
}
