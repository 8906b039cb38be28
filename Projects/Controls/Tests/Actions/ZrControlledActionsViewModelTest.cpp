/*
 * Tests how actions registered with a ZrControlledActionsViewModel are enabled and disabled. The
 * tests chain rules for an action, finish them with build(), cause an evaluation through a
 * selection change, a signal or an explicit update, and then read isEnabled(). Counters inside the
 * conditions show how often and how far a list was evaluated. Selections are made in a real table,
 * so the view model reacts to the signals Qt itself sends.
 */
#include "ZrControlledActionsViewModel.h"
#include "ZrControlsTestSupport.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTableView>
#include <memory>

namespace {

// Q_OBJECT in a .cpp file needs the moc include at the end of the file.
class FilterSource : public QObject
{
    Q_OBJECT
signals:
    void filterActive(bool active);
};

// A 5 x 3 table with its real selection model.
struct SelectionTable
{
    SelectionTable()
        : model(5, 3)
    {
        // setModel makes the view create its selection model, which dies with the view. The view
        // is declared after the model and so is destroyed before it.
        view.setModel(&model);
    }

    QItemSelectionModel &selection() { return *view.selectionModel(); }
    void selectRows(std::initializer_list<int> rows)
    {
        // Clearing and each row are separate selection changes: selectRows({3, 1}) passes through
        // row 3 alone before both are selected. A condition may therefore be asked several times
        // in one call.
        selection().clearSelection();
        for (int row : rows)
            selection().select(model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QStandardItemModel model;
    QTableView view;
};

using ZrControlledActionsViewModelTest = ZrWidgetTest;

} // namespace

TEST_F(ZrControlledActionsViewModelTest, SelectionKindsFollowTheSelectedRows)
{
    SelectionTable table;
    ZrControlledActionsViewModel viewModel(&table.selection(), nullptr);
    QAction any, one, atLeastOne;
    viewModel.addAction(&any).forAnySelectedItems().build();
    viewModel.addAction(&one).forOneSelectedItem().build();
    viewModel.addAction(&atLeastOne).forAtLeastOneSelectedItem().build();

    struct Case
    {
        const char *name;
        std::function<void()> select;
        bool any, one, atLeastOne;
    } cases[] = {
        {"nothing", [&] { table.selection().clearSelection(); }, true, false, false},
        {"one row", [&] { table.selectRows({1}); }, true, true, true},
        {"two rows", [&] { table.selectRows({1, 3}); }, true, false, true},
        {"one cell",
         [&] {
             // A single cell of a three-column row does not make the row selected, so both
             // row-counting rules stay false.
             table.selection().select(table.model.index(2, 1), QItemSelectionModel::ClearAndSelect);
         },
         true, false, false},
        {"cleared again", [&] { table.selection().clearSelection(); }, true, false, false},
    };
    for (const Case &c : cases) {
        // A changed state proves the evaluation ran on this selection change.
        any.setEnabled(!c.any);
        // Row 4 is selected first so that every case starts with one and atLeastOne enabled;
        // clearing an already empty selection would send no signal.
        table.selectRows({4});
        c.select();
        EXPECT_EQ(any.isEnabled(), c.any) << c.name;
        EXPECT_EQ(one.isEnabled(), c.one) << c.name;
        EXPECT_EQ(atLeastOne.isEnabled(), c.atLeastOne) << c.name;
    }
}

TEST_F(ZrControlledActionsViewModelTest, ConditionsAreAskedInOrderUntilTheFirstFails)
{
    SelectionTable table;
    ZrControlledActionsViewModel viewModel(&table.selection(), nullptr);
    QAction denied, edit;
    int furtherCalls = 0;
    // The false in second place must end the evaluation, so the counting condition behind it stays
    // at 0 calls.
    viewModel.addAction(&denied)
        .forAnySelectedItems()
        .withConstCondition(true)
        .withConstCondition(false)
        .withCustomCondition([&] { return ++furtherCalls > 0; })
        .build();
    QModelIndex seen;
    int rowCalls = 0;
    viewModel.addAction(&edit)
        .forAnySelectedItems()
        .withCustomCondition([&](const QModelIndex &index) {
            ++rowCalls;
            seen = index;
            return true;
        })
        .build();

    viewModel.updateStates();
    EXPECT_FALSE(denied.isEnabled());
    EXPECT_FALSE(edit.isEnabled()) << "no row: false without calling";
    EXPECT_EQ(rowCalls, 0);
    table.selectRows({3, 1});
    table.selectRows({2});
    EXPECT_FALSE(denied.isEnabled());
    EXPECT_EQ(furtherCalls, 0);
    EXPECT_TRUE(edit.isEnabled());
    // The condition receives the selected row as its index in column 0.
    EXPECT_EQ(seen, table.model.index(2, 0));

    QList<QModelIndex> rows;
    QAction many;
    viewModel.addAction(&many)
        .forAtLeastOneSelectedItem()
        .withCustomCondition([&](const QList<QModelIndex> &selected) {
            rows = selected;
            // Selecting rows 0 and 4 passes through a list of one, which is refused, and ends with
            // two, which enables the action.
            return selected.size() == 2;
        })
        .build();
    table.selectRows({0, 4});
    EXPECT_TRUE(many.isEnabled());
    EXPECT_EQ(rows.size(), 2);
}

TEST_F(ZrControlledActionsViewModelTest, SignalConditionsReevaluateOnlyOnAChangedValue)
{
    FilterSource source;
    ZrControlledActionsViewModel viewModel;
    QAction moveUp, clear;
    // Counts the evaluations of moveUp: its counting condition stands before the signal condition,
    // so it is asked even when the signal condition then fails.
    int calls = 0;
    viewModel.addAction(&moveUp)
        .forAnySelectedItems()
        .withCustomCondition([&] { return ++calls > 0; })
        .withInactiveOnSignalCondition(&source, SIGNAL(filterActive(bool)))
        .build();
    viewModel.addAction(&clear).forAnySelectedItems().withActiveOnSignalCondition(&source, SIGNAL(filterActive(bool))).build();
    viewModel.updateStates();
    // Before any signal the stored value counts as false, so the inactive-on rule passes and the
    // active-on rule fails.
    EXPECT_TRUE(moveUp.isEnabled());
    EXPECT_FALSE(clear.isEnabled());
    EXPECT_EQ(calls, 1);

    emit source.filterActive(false); // the value it already holds
    EXPECT_EQ(calls, 1);
    emit source.filterActive(true);
    EXPECT_FALSE(moveUp.isEnabled());
    EXPECT_TRUE(clear.isEnabled());
    EXPECT_EQ(calls, 2);
    emit source.filterActive(true);
    EXPECT_EQ(calls, 2);
    emit source.filterActive(false);
    EXPECT_TRUE(moveUp.isEnabled());
    EXPECT_FALSE(clear.isEnabled());
    EXPECT_EQ(calls, 3);

    // A new list lets the old receivers go: the signal reaches no condition of them any more.
    viewModel.addAction(&moveUp).forAnySelectedItems().build();
    emit source.filterActive(true);
    EXPECT_TRUE(moveUp.isEnabled());
    EXPECT_EQ(calls, 3);
}

TEST_F(ZrControlledActionsViewModelTest, RegistrationAndExplicitUpdates)
{
    SelectionTable table;
    ZrControlledActionsViewModel viewModel;
    QAction action, unregistered;

    // A second registration keeps only its own list; build does not evaluate.
    viewModel.addAction(&action).forAnySelectedItems().withConstCondition(false).build();
    // If the first list survived, its false condition would keep the action disabled when row 2 is
    // selected below.
    viewModel.addAction(&action).forOneSelectedItem().build();
    // A new QAction is enabled, so this state shows that build() left it alone; evaluated now,
    // without a selected row, it would be disabled.
    EXPECT_TRUE(action.isEnabled());
    viewModel.setSelectionModel(&table.selection()); // evaluates at once
    EXPECT_FALSE(action.isEnabled());
    table.selectRows({2});
    EXPECT_TRUE(action.isEnabled());

    unregistered.setEnabled(false);
    // An action without rules has nothing that could fail, so the update enables it; the call also
    // registers it, which the following updateStates() shows.
    viewModel.updateState(&unregistered);
    EXPECT_TRUE(unregistered.isEnabled());
    unregistered.setEnabled(false);
    viewModel.updateStates(); // entered with an empty list
    EXPECT_TRUE(unregistered.isEnabled());

    // Without a selection model no row is selected.
    viewModel.setSelectionModel(nullptr);
    viewModel.updateStates();
    EXPECT_FALSE(action.isEnabled());
}

TEST_F(ZrControlledActionsViewModelTest, BuildersCopyAndMove)
{
    ZrControlledActionsViewModel viewModel;
    QAction action;
    auto builder = viewModel.addAction(&action).forAnySelectedItems().withConstCondition(true);
    auto copy = builder;
    // The condition is added to the copy in place. Had it been shared with the builder, the action
    // would be disabled below.
    copy.withConstCondition(false);
    builder.build(); // the copy's condition is its own
    viewModel.updateStates();
    EXPECT_TRUE(action.isEnabled());

    auto moved = std::move(copy);
    // Had this registered the copy's rules, their false condition would disable the action at the
    // next update.
    copy.build(); // empty: registers nothing
    viewModel.updateStates();
    EXPECT_TRUE(action.isEnabled());
    moved.build();
    viewModel.updateStates();
    EXPECT_FALSE(action.isEnabled());
}

TEST_F(ZrControlledActionsViewModelTest, DestroyedActionsAndSelectionModelsAreForgotten)
{
    auto table = std::make_unique<SelectionTable>();
    FilterSource source;
    ZrControlledActionsViewModel viewModel(&table->selection(), nullptr);
    auto doomed = std::make_unique<QAction>();
    QAction any, one;
    // The doomed action depends on both the selection and a signal, so both routes are tried after
    // its destruction.
    viewModel.addAction(doomed.get()).forOneSelectedItem().withInactiveOnSignalCondition(&source, SIGNAL(filterActive(bool))).build();
    viewModel.addAction(&any).forAnySelectedItems().build();
    viewModel.addAction(&one).forOneSelectedItem().build();
    table->selectRows({1});
    EXPECT_TRUE(one.isEnabled());

    doomed.reset();
    table->selectRows({2}); // would reach the destroyed action
    emit source.filterActive(true);
    table.reset(); // the selection model goes with its view
    any.setEnabled(false);
    // Disabling any first proves that this update still runs; without a selection model one finds
    // no selected row.
    viewModel.updateStates();
    EXPECT_TRUE(any.isEnabled());
    EXPECT_FALSE(one.isEnabled());
}

#include "ZrControlledActionsViewModelTest.moc"
