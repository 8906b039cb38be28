/*
 * Keeps the marks of model rows as a set of hash keys plus an inverted flag, so that marking
 * everything needs no walk through the model. With the flag off the set holds the marked keys,
 * with it on the exceptions. The public changes edit this state, through the raw functions where
 * rows are given, and then notify once per call, however many rows were passed.
 */
#include "ZrItemMultiMarkSelectionModel.h"

#include <QHash>

ZrItemMultiMarkSelectionModel::ZrItemMultiMarkSelectionModel(unsigned int maximumCount, int itemDataRole,
                                                             QObject *parent)
    : QObject(parent)
    , m_maximumCount(static_cast<int>(maximumCount))
    , m_itemDataRole(itemDataRole)
{
}

ZrItemMultiMarkSelectionModel::ZrItemMultiMarkSelectionModel(QObject *parent)
    : ZrItemMultiMarkSelectionModel(0, Qt::UserRole, parent)
{
}

bool ZrItemMultiMarkSelectionModel::isSelected(const QModelIndex &index) const
{
    if (!index.isValid())
        return false;
    // After selectAll the set is empty and the flag on, so every valid index counts as marked.
    return m_keys.contains(hashFor(index)) != m_inverted;
}

int ZrItemMultiMarkSelectionModel::size() const
{
    // With a maximum of 10 and 3 exceptions the inverted size is 7, so the maximum has to match
    // the row count.
    return m_inverted ? m_maximumCount - m_keys.size() : m_keys.size();
}

void ZrItemMultiMarkSelectionModel::setMaxCount(int maximumCount)
{
    if (maximumCount == m_maximumCount)
        return;
    m_maximumCount = maximumCount;
    // An inverted size depends on the maximum, so listeners are told although no key changed.
    notifyAboutChanges();
}

void ZrItemMultiMarkSelectionModel::selectAll()
{
    m_keys.clear();
    m_inverted = true;
    notifyAboutChanges();
}

void ZrItemMultiMarkSelectionModel::deselectAll()
{
    m_keys.clear();
    m_inverted = false;
    notifyAboutChanges();
}

void ZrItemMultiMarkSelectionModel::clear()
{
    deselectAll();
}

void ZrItemMultiMarkSelectionModel::invert()
{
    // The keys stay: 3 marked of 10 become 3 exceptions, leaving 7 marked.
    m_inverted = !m_inverted;
    notifyAboutChanges();
}

void ZrItemMultiMarkSelectionModel::select(const QModelIndex &index)
{
    rawSelect(index);
    notifyAboutChanges();
}

void ZrItemMultiMarkSelectionModel::select(const QModelIndexList &indexes)
{
    rawSelect(indexes);
    notifyAboutChanges();
}

void ZrItemMultiMarkSelectionModel::select(const QItemSelection &selected, const QItemSelection &deselected)
{
    // Deselecting goes first, so a row found in both selections ends up marked.
    rawDeselect(deselected.indexes());
    rawSelect(selected.indexes());
    notifyAboutChanges();
}

void ZrItemMultiMarkSelectionModel::deselect(const QModelIndex &index)
{
    rawDeselect(index);
    notifyAboutChanges();
}

void ZrItemMultiMarkSelectionModel::deselect(const QModelIndexList &indexes)
{
    rawDeselect(indexes);
    notifyAboutChanges();
}

unsigned int ZrItemMultiMarkSelectionModel::hashFor(const QModelIndex &index) const
{
    if (!index.isValid())
        return 0;
    // Column 0 stands for the whole row, so cells of one row share a key and mark it only once.
    const QVariant value = valueFor(index.sibling(index.row(), 0));
    if (m_customHashDelegate)
        return m_customHashDelegate(value);
    return qHash(value.toString(), 0);
}

QVariant ZrItemMultiMarkSelectionModel::valueFor(const QModelIndex &index) const
{
    return index.data(m_itemDataRole);
}

void ZrItemMultiMarkSelectionModel::rawSelect(const QModelIndex &index)
{
    const unsigned int key = hashFor(index);
    // Marking a row in inverted mode means dropping its exception.
    if (m_inverted)
        m_keys.remove(key);
    else
        m_keys.insert(key);
}

void ZrItemMultiMarkSelectionModel::rawSelect(const QModelIndexList &indexes)
{
    for (const QModelIndex &index : indexes)
        rawSelect(index);
}

void ZrItemMultiMarkSelectionModel::rawDeselect(const QModelIndex &index)
{
    const unsigned int key = hashFor(index);
    if (m_inverted)
        m_keys.insert(key);
    else
        m_keys.remove(key);
}

void ZrItemMultiMarkSelectionModel::rawDeselect(const QModelIndexList &indexes)
{
    for (const QModelIndex &index : indexes)
        rawDeselect(index);
}

void ZrItemMultiMarkSelectionModel::notifyAboutChanges()
{
    // Read once, so that the first two signals carry opposite values.
    const bool any = hasSelection();
    emit anySelected(any);
    emit noneSelected(!any);
    emit oneSelected(hasOneSelection());
    emit multipleSelected(hasMultipleSelections());
    emit selectionChanged();
}
