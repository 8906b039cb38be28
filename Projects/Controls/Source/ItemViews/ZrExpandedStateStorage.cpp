/*
 * Keeps one set of keys in step with a tree view and plays it back. The view's expanded and
 * collapsed signals add and remove keys; a model reset restores the view at once, a data change
 * after a short delay. The text form, the JSON form and the stack are all copies of that set.
 * Until setModelAndView has supplied a view, restoring does nothing.
 */
#include "ZrExpandedStateStorage.h"

#include "ZrTreeView.h"

#include <QTimer>

#include <nlohmann/json.hpp>

#include <stdexcept>

const QString ZrExpandedStateStorage::expandedStateSeparator = QString::fromUtf8("\u00a7$%");

ZrExpandedStateStorage::ZrExpandedStateStorage(QObject *parent)
    : QObject(parent)
{
}

ZrExpandedStateStorage::~ZrExpandedStateStorage() = default;

void ZrExpandedStateStorage::setModelAndView(QAbstractItemModel *model, ZrTreeView *view, int role)
{
    if (model != m_model) {
        // Must run before the pointer changes, as it disconnects whatever m_model points to. The
        // stored keys survive a change of model or view.
        deinstallModel();
        m_model = model;
        installModel();
    }
    if (view != m_view) {
        deinstallView();
        m_view = view;
        m_keyRole = role;
        installView();
    }
}

void ZrExpandedStateStorage::installModel()
{
    // Slots run in connection order: a view that gets its model after this connect would reset
    // after the restore and lose the expansions again.
    if (m_model)
        connect(m_model, &QAbstractItemModel::modelReset, this, &ZrExpandedStateStorage::restoreExpandedStateIntoView);
}

void ZrExpandedStateStorage::deinstallModel()
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
}

void ZrExpandedStateStorage::installView()
{
    if (!m_view)
        return;
    connect(m_view, &ZrTreeView::notifyDataChanged, this, &ZrExpandedStateStorage::restoreExpandedStateIntoViewAccumulated);
    connect(m_view, &QTreeView::expanded, this, &ZrExpandedStateStorage::storeExpandedStateOfIndex);
    connect(m_view, &QTreeView::collapsed, this, &ZrExpandedStateStorage::storeCollapsedStateOfIndex);
}

void ZrExpandedStateStorage::deinstallView()
{
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
}

QString ZrExpandedStateStorage::keyOf(const QModelIndex &index) const
{
    // Asks m_model rather than the index's own model, so the view has to show that same model.
    // Items with equal text share one key and thus one state.
    return m_model ? m_model->data(index, m_keyRole).toString() : QString();
}

void ZrExpandedStateStorage::storeExpandedStateOfIndex(QModelIndex index)
{
    m_expandedKeys.insert(keyOf(index));
}

void ZrExpandedStateStorage::storeCollapsedStateOfIndex(QModelIndex index)
{
    m_expandedKeys.erase(keyOf(index));
}

void ZrExpandedStateStorage::storeExpandedStateFromView()
{
    m_expandedKeys.clear();
    if (!m_view)
        return;
    m_view->forEachModelIndexOfColumnRecursively(
        [this](const QModelIndex &index) {
            if (m_view->isExpanded(index))
                m_expandedKeys.insert(keyOf(index));
            return true;
        },
        QModelIndex(), 0);
}

void ZrExpandedStateStorage::restoreExpandedStateIntoView()
{
    if (!m_view)
        return;
    // The expansions made here are not the user's: keep them out of the keys.
    deinstallView();
    m_view->forEachModelIndexOfColumnRecursively(
        [this](const QModelIndex &index) {
            if (m_expandedKeys.count(keyOf(index))) {
                QAbstractItemModel *model = m_view->model();
                // A model that loads lazily may have no child rows yet; fetching first gives the
                // expansion something to show.
                if (model->canFetchMore(index))
                    model->fetchMore(index);
                m_view->expand(index);
            } else {
                // Items without a stored key are closed, so the view ends up matching the set
                // instead of just gaining expansions.
                m_view->collapse(index);
            }
            return true;
        },
        QModelIndex(), 0);
    // Without reconnecting, later expansions by the user would no longer be recorded.
    installView();
}

void ZrExpandedStateStorage::restoreExpandedStateIntoViewAccumulated()
{
    if (!m_accumulationTimer) {
        m_accumulationTimer = new QTimer(this);
        m_accumulationTimer->setSingleShot(true);
        connect(m_accumulationTimer, &QTimer::timeout, this, &ZrExpandedStateStorage::restoreExpandedStateIntoView);
    }
    // Starting a running timer restarts it: changes at 0, 5 and 8 ms lead to a single restore at
    // about 18 ms.
    m_accumulationTimer->start(10);
}

QString ZrExpandedStateStorage::saveExpandedState() const
{
    QString state;
    // The set is sorted, so equal sets give equal text whatever the order of expansion.
    for (const QString &key : m_expandedKeys)
        state += key + expandedStateSeparator;
    return state;
}

void ZrExpandedStateStorage::loadExpandedState(const QString &state)
{
    m_expandedKeys.clear();
    // Saved text ends with a separator; skipping empty parts drops the empty piece behind it, and
    // with it an empty key.
    const QStringList keys = state.split(expandedStateSeparator, Qt::SkipEmptyParts, Qt::CaseSensitive);
    for (const QString &key : keys)
        m_expandedKeys.insert(key);
    restoreExpandedStateIntoView();
}

QString ZrExpandedStateStorage::saveExpandedStateToJSON() const
{
    nlohmann::json array = nlohmann::json::array();
    for (const QString &key : m_expandedKeys)
        array.push_back({{"e", key.toStdString()}});
    return QString::fromStdString(array.dump());
}

namespace {

QString keyText(const nlohmann::json &value)
{
    // Numbers become text, so 7 and "7" give the same key. A missing "e" arrives as null and
    // throws.
    switch (value.type()) {
    case nlohmann::json::value_t::string:
        return QString::fromStdString(value.get<std::string>());
    case nlohmann::json::value_t::number_integer:
        return QString::number(value.get<qint64>());
    case nlohmann::json::value_t::number_unsigned:
        return QString::number(value.get<quint64>());
    case nlohmann::json::value_t::number_float:
        // Six significant digits are kept: 1234567.5 becomes "1.23457e+06".
        return QString::number(value.get<double>(), 'g', 6);
    default:
        throw std::runtime_error("type must be string or number");
    }
}

} // namespace

bool ZrExpandedStateStorage::loadExpandedStateFromJSON(const QString &state)
{
    // Text that is not valid JSON, the empty string included, throws here, so callers must expect
    // an exception as well as false.
    const nlohmann::json document = nlohmann::json::parse(state.toStdString());
    if (!document.is_array())
        return false;
    // Keys are collected aside and swapped in at the end, so a throw halfway leaves the old set
    // whole.
    std::set<QString> keys;
    for (nlohmann::json element : document) {
        // Non-const access: a null element reads as an object without "e"; any other kind
        // throws the library's type error.
        keys.insert(keyText(element["e"]));
    }
    m_expandedKeys.swap(keys);
    return true;
}

QString ZrExpandedStateStorage::pushExpandedState()
{
    const QString state = saveExpandedState();
    m_stateStack.push(state);
    return state;
}

bool ZrExpandedStateStorage::popExpandedState(bool restore)
{
    if (m_stateStack.isEmpty())
        return false;
    // The entry leaves the stack even when restore is false, which discards it without touching
    // keys or view.
    const QString state = m_stateStack.pop();
    if (restore)
        loadExpandedState(state);
    return true;
}

QString ZrExpandedStateStorage::firstExpandedState() const
{
    // The top is the latest push: after pushing A and then B this returns B.
    return m_stateStack.isEmpty() ? saveExpandedState() : m_stateStack.top();
}
