/*
 * Starts the chain that declares when an action is enabled. It holds the action, the view model,
 * the row source and the sink, and hands copies of them to a second builder together with the
 * chosen selection kind. The public for-methods differ only in that kind and go through
 * forSelection(). Nothing is registered at this step: the sink is called by the second builder's
 * build().
 */
#include "ZrControlledActionsConditionBuilder.h"

#include <utility>

// The two callables are taken by value and moved into place; the action and the view model are
// only pointed to.
ZrControlledActionsConditionBuilder::ZrControlledActionsConditionBuilder(QAction *action,
                                                                         ZrControlledActionsViewModel *viewModel,
                                                                         SelectionFunction selectedRows,
                                                                         ConditionSink sink)
    : m_action(action)
    , m_viewModel(viewModel)
    , m_selectedRows(std::move(selectedRows))
    , m_sink(std::move(sink))
{
}

ZrControlledActionsConditionBuilder::ZrControlledActionsConditionBuilder(
    const ZrControlledActionsConditionBuilder &other) = default;

// The exchanges leave the source with null pointers and empty callables. A defaulted move would
// leave its pointers set and its std::function members in an unspecified state.
ZrControlledActionsConditionBuilder::ZrControlledActionsConditionBuilder(
    ZrControlledActionsConditionBuilder &&other) noexcept
    : m_action(std::exchange(other.m_action, nullptr))
    , m_viewModel(std::exchange(other.m_viewModel, nullptr))
    , m_selectedRows(std::exchange(other.m_selectedRows, nullptr))
    , m_sink(std::exchange(other.m_sink, nullptr))
{
}

ZrControlledActionsConditionBuilder &
ZrControlledActionsConditionBuilder::operator=(const ZrControlledActionsConditionBuilder &other) = default;

ZrControlledActionsConditionBuilder &
ZrControlledActionsConditionBuilder::operator=(ZrControlledActionsConditionBuilder &&other) noexcept
{
    if (this != &other) {
        m_action = std::exchange(other.m_action, nullptr);
        m_viewModel = std::exchange(other.m_viewModel, nullptr);
        m_selectedRows = std::exchange(other.m_selectedRows, nullptr);
        m_sink = std::exchange(other.m_sink, nullptr);
    }
    return *this;
}

ZrControlledActionsConditionBuilder::~ZrControlledActionsConditionBuilder() = default;

ZrControlledActionsConditionBuilderForOneSelectedItem ZrControlledActionsConditionBuilder::forSelection(
    ZrControlledActionsConditionBuilderForOneSelectedItem::Selection selection) const
{
    // Copies rather than moves, so this builder keeps its callables and can start another chain.
    return ZrControlledActionsConditionBuilderForOneSelectedItem(selection, m_action, m_viewModel, m_selectedRows,
                                                                 m_sink);
}

ZrControlledActionsConditionBuilderForOneSelectedItem ZrControlledActionsConditionBuilder::forAnySelectedItems() const
{
    return forSelection(ZrControlledActionsConditionBuilderForOneSelectedItem::AnySelection);
}

ZrControlledActionsConditionBuilderForOneSelectedItem ZrControlledActionsConditionBuilder::forOneSelectedItem() const
{
    return forSelection(ZrControlledActionsConditionBuilderForOneSelectedItem::OneSelection);
}

ZrControlledActionsConditionBuilderForOneSelectedItem
ZrControlledActionsConditionBuilder::forAtLeastOneSelectedItem() const
{
    return forSelection(ZrControlledActionsConditionBuilderForOneSelectedItem::AtLeastOneSelection);
}
