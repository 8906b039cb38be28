/*
 * Declares the builder that fixes how many selected rows an action needs before its other
 * conditions are added. Each for-method returns a new builder to continue with and leaves this one
 * unchanged.
 */
#pragma once

#include "ZrControlledActionsConditionBuilderForOneSelectedItem.h"
#include "ZrControlsExport.h"

// The first step of declaring an action's conditions: the kind of selection it needs.
class ZRCONTROLS_EXPORT ZrControlledActionsConditionBuilder
{
public:
    using SelectionFunction = ZrControlledActionsConditionBuilderForOneSelectedItem::SelectionFunction;
    using ConditionSink = ZrControlledActionsConditionBuilderForOneSelectedItem::ConditionSink;

    ZrControlledActionsConditionBuilder(QAction *action, ZrControlledActionsViewModel *viewModel,
                                        SelectionFunction selectedRows, ConditionSink sink);
    ZrControlledActionsConditionBuilder(const ZrControlledActionsConditionBuilder &other);
    ZrControlledActionsConditionBuilder(ZrControlledActionsConditionBuilder &&other) noexcept;
    ZrControlledActionsConditionBuilder &operator=(const ZrControlledActionsConditionBuilder &other);
    ZrControlledActionsConditionBuilder &operator=(ZrControlledActionsConditionBuilder &&other) noexcept;
    ~ZrControlledActionsConditionBuilder();

    // Adds no check on the rows, so the action can be enabled with nothing selected.
    ZrControlledActionsConditionBuilderForOneSelectedItem forAnySelectedItems() const;
    // Exactly one row: with 0 or 2 rows selected the condition fails.
    ZrControlledActionsConditionBuilderForOneSelectedItem forOneSelectedItem() const;
    ZrControlledActionsConditionBuilderForOneSelectedItem forAtLeastOneSelectedItem() const;

private:
    ZrControlledActionsConditionBuilderForOneSelectedItem
    forSelection(ZrControlledActionsConditionBuilderForOneSelectedItem::Selection selection) const;

    // Neither pointer is owned; both objects must outlive the builder chain.
    QAction *m_action = nullptr;
    ZrControlledActionsViewModel *m_viewModel = nullptr;
    // Called at each evaluation, so row conditions see the selection of that moment, not the one
    // at build time.
    SelectionFunction m_selectedRows;
    ConditionSink m_sink;
};
