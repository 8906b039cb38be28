/*
 * Keeps a per-thread stack of cell values that are already known, so that a read of the same cell
 * and role can be answered without computing it again. Each KnownValue pushes itself when
 * constructed and pops itself when destroyed, and the lookups consult only the innermost one.
 * Objects must therefore be destroyed in reverse order on the thread that made them, as local
 * variables are.
 */
#include "ZrModernGridsKnownValue.h"

#include "ZrModernGridsIdentityProxyModel.h"

using namespace ZrModernGrids;

namespace {

// Read on every cell: the initial-exec model makes it one load instead of a call per access.
__attribute__((tls_model("initial-exec"))) thread_local const KnownValue *t_innermost = nullptr;

} // namespace

// Stores the address of value, not a copy, so the value must outlive this object.
KnownValue::KnownValue(const QAbstractItemModel *model, const QModelIndex &index, int role, const QVariant &value)
    : m_model(model), m_row(index.row()), m_column(index.column()), m_pointer(index.internalPointer()), m_role(role),
      m_value(&value), m_outer(t_innermost)
{
    t_innermost = this;
}

// Announces the same cell, role and value for another model, and for the alikeCount models in
// alike. The array is borrowed as well. The link goes to the current innermost entry, which need
// not be outer.
KnownValue::KnownValue(const KnownValue &outer, const QAbstractItemModel *model,
                       const IdentityProxyModel *const *alike, size_t alikeCount)
    : m_model(model), m_alike(alike), m_alikeCount(alikeCount), m_row(outer.m_row), m_column(outer.m_column),
      m_pointer(outer.m_pointer), m_role(outer.m_role), m_value(outer.m_value), m_outer(t_innermost)
{
    t_innermost = this;
}

KnownValue::~KnownValue()
{
    t_innermost = m_outer;
}

const QVariant *KnownValue::find(const QModelIndex &index, int role)
{
    const KnownValue *known = t_innermost;
    // The role is compared first, as an integer test that rejects many reads before the position
    // is looked at.
    if (!known || role != known->m_role || !known->isAt(index))
        return nullptr;
    const QAbstractItemModel *model = index.model();
    if (model == known->m_model)
        return known->m_value;
    // The value also holds for the models listed as alike, so an index of any of them at this
    // position gets it.
    for (size_t i = 0; i < known->m_alikeCount; ++i) {
        if (static_cast<const QAbstractItemModel *>(known->m_alike[i]) == model)
            return known->m_value;
    }
    return nullptr;
}

// Returns the entry itself, whatever its role, and matches only its main model, not the alike
// ones.
const KnownValue *KnownValue::readFrom(const QAbstractItemModel *model, const QModelIndex &index)
{
    const KnownValue *known = t_innermost;
    if (!known || model != known->m_model || !known->isAt(index))
        return nullptr;
    return known;
}
