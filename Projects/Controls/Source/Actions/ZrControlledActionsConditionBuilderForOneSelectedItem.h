#pragma once

#include "ZrControlsExport.h"

#include <QList>
#include <QModelIndex>
#include <functional>

class QAction;
class QObject;
class ZrControlledActionsViewModel;

// Collects the conditions of one action; every with-call appends to this builder and returns a
// copy, so calls chain on temporaries. build() hands the list to the view model.
class ZRCONTROLS_EXPORT ZrControlledActionsConditionBuilderForOneSelectedItem
{
public:
    enum Selection { AnySelection = 0, OneSelection = 1, AtLeastOneSelection = 2 };

    using Condition = std::function<bool()>;
    using SelectionFunction = std::function<QList<QModelIndex>()>;
    using ConditionSink = std::function<void(QList<Condition>)>;

    ZrControlledActionsConditionBuilderForOneSelectedItem(Selection selection, QAction *action,
                                                          ZrControlledActionsViewModel *viewModel,
                                                          SelectionFunction selectedRows,
                                                          ConditionSink sink);
    ZrControlledActionsConditionBuilderForOneSelectedItem(
        const ZrControlledActionsConditionBuilderForOneSelectedItem &other);
    ZrControlledActionsConditionBuilderForOneSelectedItem(
        ZrControlledActionsConditionBuilderForOneSelectedItem &&other) noexcept;
    ZrControlledActionsConditionBuilderForOneSelectedItem &
    operator=(const ZrControlledActionsConditionBuilderForOneSelectedItem &other);
    ZrControlledActionsConditionBuilderForOneSelectedItem &
    operator=(ZrControlledActionsConditionBuilderForOneSelectedItem &&other) noexcept;
    ~ZrControlledActionsConditionBuilderForOneSelectedItem();

    ZrControlledActionsConditionBuilderForOneSelectedItem withConstCondition(bool value);
    ZrControlledActionsConditionBuilderForOneSelectedItem withCustomCondition(std::function<bool()> condition);
    // Applied to the selected rows at the time of evaluation.
    ZrControlledActionsConditionBuilderForOneSelectedItem
    withCustomCondition(std::function<bool(const QList<QModelIndex> &)> condition);
    // Applied to the first selected row; false without calling it while no row is selected.
    ZrControlledActionsConditionBuilderForOneSelectedItem
    withCustomCondition(std::function<bool(const QModelIndex &)> condition);
    // signal as SIGNAL() writes it; its first argument must be a bool.
    ZrControlledActionsConditionBuilderForOneSelectedItem withActiveOnSignalCondition(QObject *sender,
                                                                                      const char *signal);
    ZrControlledActionsConditionBuilderForOneSelectedItem withInactiveOnSignalCondition(QObject *sender,
                                                                                        const char *signal);
    void build();

private:
    Condition signalCondition(QObject *sender, const char *signal, bool active) const;

    Selection m_selection = AnySelection;
    QAction *m_action = nullptr;
    ZrControlledActionsViewModel *m_viewModel = nullptr;
    SelectionFunction m_selectedRows;
    ConditionSink m_sink;
    QList<Condition> m_constConditions;
    QList<Condition> m_conditions;
};
