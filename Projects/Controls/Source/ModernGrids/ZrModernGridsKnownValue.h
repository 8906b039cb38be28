#pragma once

#include "ZrControlsExport.h"

#include <QModelIndex>
#include <QVariant>

#include <cstddef>

class QAbstractItemModel;

namespace ZrModernGrids {

class IdentityProxyModel;

// A value that a read has just taken from a model at one place and role, and holds while it asks
// the models below for more of the same cell: a read of that place and role from that model, or
// from one that answers it alike, takes the value instead of asking again. Known on the thread
// that made it until destroyed; the innermost one is the one found.
class ZRCONTROLS_EXPORT KnownValue
{
public:
    KnownValue(const QAbstractItemModel *model, const QModelIndex &index, int role, const QVariant &value);
    // The outer value, known also as the data of another model and of the given models, which
    // answer the place and role alike.
    KnownValue(const KnownValue &outer, const QAbstractItemModel *model, const IdentityProxyModel *const *alike,
               size_t alikeCount);
    ~KnownValue();
    KnownValue(const KnownValue &) = delete;
    KnownValue &operator=(const KnownValue &) = delete;

    // What the index's data for the role answers now, when it is known; otherwise null.
    static const QVariant *find(const QModelIndex &index, int role);
    // The innermost known value when it was read from the model at the index's place; otherwise null.
    static const KnownValue *readFrom(const QAbstractItemModel *model, const QModelIndex &index);

    int role() const { return m_role; }

private:
    bool isAt(const QModelIndex &index) const
    {
        return index.row() == m_row && index.column() == m_column && index.internalPointer() == m_pointer;
    }

    const QAbstractItemModel *m_model;
    const IdentityProxyModel *const *m_alike = nullptr;
    size_t m_alikeCount = 0;
    int m_row;
    int m_column;
    const void *m_pointer;
    int m_role;
    const QVariant *m_value;
    const KnownValue *m_outer;
};

} // namespace ZrModernGrids
