#pragma once

#include "ZrControlledActionsConditionBuilder.h"
#include "ZrControlsExport.h"

#include <QObject>
#include <memory>

class QAction;
class QItemSelectionModel;
class ZrControlledActionsViewModelPrivate;

// Enables each registered action exactly when all of its conditions hold; re-evaluates on
// selection changes of the watched selection model, on changes of watched bool signals and on
// request. An action's entry goes away with the action.
class ZRCONTROLS_EXPORT ZrControlledActionsViewModel : public QObject
{
    Q_OBJECT

public:
    explicit ZrControlledActionsViewModel(QObject *parent = nullptr);
    ZrControlledActionsViewModel(QItemSelectionModel *selectionModel, QObject *parent);
    ~ZrControlledActionsViewModel() override;

    // Nothing is registered until the builder's build().
    ZrControlledActionsConditionBuilder addAction(QAction *action);
    // Null allowed; a new model evaluates every action at once. Watched through a guarded pointer:
    // a destroyed model counts as none.
    void setSelectionModel(QItemSelectionModel *selectionModel);

public slots:
    void updateStates();
    void updateState(QAction *action);

private:
    std::unique_ptr<ZrControlledActionsViewModelPrivate> d;
};
