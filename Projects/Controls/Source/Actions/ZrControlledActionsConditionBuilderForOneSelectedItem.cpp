/*
 * Turns constants, callables and bool signals into one list of conditions and passes it to the
 * sink. Constants are kept apart from the rest, so that build() can put them first, then the check
 * on the number of rows, then the custom and signal conditions in the order they were added. Row
 * conditions fetch the selection when they are evaluated. Signal conditions own a receiver that
 * remembers the last value and asks the view model for a new evaluation when it changes.
 */
#include "ZrControlledActionsConditionBuilderForOneSelectedItem.h"

#include "ZrBooleanSignalReceiver.h"
#include "ZrControlledActionsViewModel.h"
#include "ZrLogger.h"

#include <memory>
#include <utility>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

using Builder = ZrControlledActionsConditionBuilderForOneSelectedItem;

Builder::ZrControlledActionsConditionBuilderForOneSelectedItem(Selection selection, QAction *action,
                                                               ZrControlledActionsViewModel *viewModel,
                                                               SelectionFunction selectedRows,
                                                               ConditionSink sink)
    : m_selection(selection)
    , m_action(action)
    , m_viewModel(viewModel)
    , m_selectedRows(std::move(selectedRows))
    , m_sink(std::move(sink))
{
}

Builder::ZrControlledActionsConditionBuilderForOneSelectedItem(const Builder &other) = default;

// Spelled out so that the source is left empty, callables included.
Builder::ZrControlledActionsConditionBuilderForOneSelectedItem(Builder &&other) noexcept
    : m_selection(std::exchange(other.m_selection, AnySelection))
    , m_action(std::exchange(other.m_action, nullptr))
    , m_viewModel(std::exchange(other.m_viewModel, nullptr))
    , m_selectedRows(std::exchange(other.m_selectedRows, nullptr))
    , m_sink(std::exchange(other.m_sink, nullptr))
    , m_constConditions(std::exchange(other.m_constConditions, {}))
    , m_conditions(std::exchange(other.m_conditions, {}))
{
}

Builder &Builder::operator=(const Builder &other) = default;

Builder &Builder::operator=(Builder &&other) noexcept
{
    if (this != &other) {
        m_selection = std::exchange(other.m_selection, AnySelection);
        m_action = std::exchange(other.m_action, nullptr);
        m_viewModel = std::exchange(other.m_viewModel, nullptr);
        m_selectedRows = std::exchange(other.m_selectedRows, nullptr);
        m_sink = std::exchange(other.m_sink, nullptr);
        m_constConditions = std::exchange(other.m_constConditions, {});
        m_conditions = std::exchange(other.m_conditions, {});
    }
    return *this;
}

Builder::~ZrControlledActionsConditionBuilderForOneSelectedItem() = default;

Builder Builder::withConstCondition(bool value)
{
    m_constConditions.append([value] { return value; });
    // The chain goes on with a copy: in b.withConstCondition(true).withCustomCondition(c), b
    // itself gets only the first condition. build() therefore belongs at the end of the chain.
    return *this;
}

Builder Builder::withCustomCondition(std::function<bool()> condition)
{
    m_conditions.append(std::move(condition));
    return *this;
}

Builder Builder::withCustomCondition(std::function<bool(const QList<QModelIndex> &)> condition)
{
    // Captures the row function itself and not this, because the condition outlives the builder.
    m_conditions.append([rows = m_selectedRows, condition = std::move(condition)] {
        return condition(rows ? rows() : QList<QModelIndex>());
    });
    return *this;
}

Builder Builder::withCustomCondition(std::function<bool(const QModelIndex &)> condition)
{
    m_conditions.append([rows = m_selectedRows, condition = std::move(condition)] {
        const QList<QModelIndex> selected = rows ? rows() : QList<QModelIndex>();
        // The check has to stay in front, as first() needs a list that is not empty.
        return !selected.isEmpty() && condition(selected.first());
    });
    return *this;
}

Builder Builder::withActiveOnSignalCondition(QObject *sender, const char *signal)
{
    m_conditions.append(signalCondition(sender, signal, true));
    return *this;
}

Builder Builder::withInactiveOnSignalCondition(QObject *sender, const char *signal)
{
    m_conditions.append(signalCondition(sender, signal, false));
    return *this;
}

Builder::Condition Builder::signalCondition(QObject *sender, const char *signal, bool active) const
{
    // Shared, because conditions are copied along with the builders and lists: all copies use one
    // receiver, and it goes, with its connections, when the last copy does.
    auto receiver = std::make_shared<ZrBooleanSignalReceiver>(m_action);
    // connect() must stay to the left of the &&: with the operands swapped, the signal would not
    // be connected while warnings are switched off. A failed connection is only logged, and the
    // receiver then stays at false.
    if (!QObject::connect(sender, signal, receiver.get(), "1setValue(bool)") && s_logger.canLog(ZrLogger::Warning))
        s_logger.log(ZrLogger::Warning, "ZrControlledActionsConditionBuilderForOneSelectedItem::signalCondition",
                     __LINE__, QStringLiteral("Signal not connected, Signal: %1").arg(QString::fromLatin1(signal)));
    // Without a view model the receiver still tracks the value, but a change starts no evaluation.
    if (m_viewModel)
        QObject::connect(receiver.get(), "2updateRequired(QAction*)", m_viewModel, "1updateState(QAction*)");
    // The receiver starts at false, so before the first signal an active condition fails and an
    // inactive one holds.
    return [receiver, active] { return receiver->value() == active; };
}

void Builder::build()
{
    // The sink is empty in a builder that has been moved from, for example.
    if (!m_sink)
        return;
    QList<Condition> conditions = m_constConditions;
    const SelectionFunction rows = m_selectedRows;
    if (m_selection == OneSelection)
        conditions.append([rows] { return rows && rows().size() == 1; });
    else if (m_selection == AtLeastOneSelection)
        conditions.append([rows] { return rows && !rows().isEmpty(); });
    // Added last on purpose: evaluation stops at the first false condition. With OneSelection and
    // no row selected, 0 == 1 fails and the custom conditions are not called.
    conditions.append(m_conditions);
    m_sink(conditions);
}
