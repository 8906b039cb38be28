/*
 * Keeps a list of conditions per action and enables the action when all of them hold. addAction()
 * returns a builder whose build() comes back through a sink to store the list. From then on a
 * selection change evaluates all entries, and a watched bool signal evaluates its one action.
 * Storing a list does not evaluate it: the action keeps its state until the next update.
 */
#include "ZrControlledActionsViewModel.h"

#include "ZrLogger.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMap>
#include <QPointer>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

using Condition = ZrControlledActionsConditionBuilderForOneSelectedItem::Condition;

class ZrControlledActionsViewModelPrivate
{
public:
    QList<QModelIndex> selectedRows() const
    {
        // Gives the column 0 index of each row that is selected as a whole; a row with only some
        // of its cells selected does not count.
        return selectionModel ? selectionModel->selectedRows(0) : QList<QModelIndex>();
    }

    // Enters the action; its entry goes with it, so no evaluation reaches a destroyed action.
    void enter(ZrControlledActionsViewModel *q, QAction *action)
    {
        // Leaving here for a known action keeps the destroyed signal from being connected twice.
        if (conditions.contains(action))
            return;
        // The pointer serves only as a key here, since the action is already being destroyed. With
        // q as context the connection ends with the view model.
        QObject::connect(action, &QObject::destroyed, q, [this, action] { conditions.remove(action); });
        conditions.insert(action, {});
    }

    QMap<QAction *, QList<Condition>> conditions;
    QPointer<QItemSelectionModel> selectionModel;
};

ZrControlledActionsViewModel::ZrControlledActionsViewModel(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ZrControlledActionsViewModelPrivate>())
{
}

ZrControlledActionsViewModel::ZrControlledActionsViewModel(QItemSelectionModel *selectionModel, QObject *parent)
    : ZrControlledActionsViewModel(parent)
{
    setSelectionModel(selectionModel);
}

ZrControlledActionsViewModel::~ZrControlledActionsViewModel() = default;

ZrControlledActionsConditionBuilder ZrControlledActionsViewModel::addAction(QAction *action)
{
    // Both lambdas capture this, so build() and the row function may only be called while the view
    // model lives.
    return ZrControlledActionsConditionBuilder(
        action, this, [this] { return d->selectedRows(); },
        [this, action](QList<Condition> conditions) {
            if (!action)
                return;
            // Must come before the insert: once the key exists, enter() returns early and would
            // not connect the clean-up. The insert replaces the list, so a second build() for an
            // action drops its earlier conditions.
            d->enter(this, action);
            d->conditions.insert(action, conditions);
        });
}

void ZrControlledActionsViewModel::setSelectionModel(QItemSelectionModel *selectionModel)
{
    if (selectionModel == d->selectionModel.data())
        return;
    if (d->selectionModel)
        disconnect(d->selectionModel.data(), &QItemSelectionModel::selectionChanged, this,
                   &ZrControlledActionsViewModel::updateStates);
    d->selectionModel = selectionModel;
    // Null only ends the watching; the actions keep their state until the next update.
    if (selectionModel) {
        connect(selectionModel, &QItemSelectionModel::selectionChanged, this,
                &ZrControlledActionsViewModel::updateStates);
        updateStates();
    }
}

void ZrControlledActionsViewModel::updateStates()
{
    // A copy of the keys, because the conditions run below may change the map.
    const QList<QAction *> actions = d->conditions.keys();
    for (QAction *action : actions)
        updateState(action);
}

void ZrControlledActionsViewModel::updateState(QAction *action)
{
    if (!action) {
        if (s_logger.canLog(ZrLogger::Debug))
            s_logger.log(ZrLogger::Debug, "ZrControlledActionsViewModel::updateState", __LINE__,
                         QStringLiteral("No action to update"));
        return;
    }
    // An action not seen before gets an empty list, and with no condition to fail it ends up
    // enabled.
    d->enter(this, action);
    // A copy: a condition may register actions anew while it runs.
    const QList<Condition> conditions = d->conditions.value(action);
    bool enabled = true;
    for (const Condition &condition : conditions) {
        if (!condition()) {
            enabled = false;
            break;
        }
    }
    action->setEnabled(enabled);
}
