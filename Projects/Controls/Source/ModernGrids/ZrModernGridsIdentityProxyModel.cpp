/*
 * Implements the transparent proxy under the decorators, tuned for deep stacks. Whenever the
 * source changes, rememberSource caches it in several typed forms, and index and data use these to
 * avoid going through the generic proxy mapping at each level. This relies on structure-keeping
 * decorators sharing row, column and internal pointer for the same place.
 */
#include "ZrModernGridsIdentityProxyModel.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

QString ZrModernGrids::readableTypeName(const std::type_info &type)
{
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as deleter. If it fails, the raw
    // type name is used.
    std::unique_ptr<char, void (*)(void *)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return QStringLiteral("class ") + QString::fromLatin1(status == 0 && demangled ? demangled.get() : type.name());
}

ZrModernGrids::IdentityProxyModel::IdentityProxyModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
    setObjectName(readableTypeName(typeid(IdentityProxyModel)));
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, &IdentityProxyModel::rememberSource);
}

ZrModernGrids::IdentityProxyModel::~IdentityProxyModel() = default;

ZrModernGrids::StoredData::~StoredData() = default;

QVariant ZrModernGrids::IdentityProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QAbstractItemModel *source = sourceModel();
    return source ? source->headerData(section, orientation, role) : QVariant();
}

// The base forgets a destroyed source without announcing it; so does this copy.
void ZrModernGrids::IdentityProxyModel::rememberSource()
{
    // Must come first: otherwise the destruction of a former source would clear the pointers to
    // the new one.
    disconnect(m_sourceDestroyed);
    m_source = sourceModel();
    m_sourceDecorator = qobject_cast<const IdentityProxyModel *>(m_source);
    m_keepingSource = m_sourceDecorator && m_sourceDecorator->keepsSourceStructure() ? m_sourceDecorator : nullptr;
    m_storedSource = dynamic_cast<const StoredData *>(m_source);
    if (m_source) {
        m_sourceDestroyed = connect(m_source, &QObject::destroyed, this, [this] {
            m_source = nullptr;
            m_sourceDecorator = nullptr;
            m_keepingSource = nullptr;
            m_storedSource = nullptr;
        });
    }
}

QModelIndex ZrModernGrids::IdentityProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    // Indexes at the same place along such a chain carry the same internal pointer.
    const IdentityProxyModel *bottom = this;
    // With A over B over C over a table, all keeping the structure, this stops at C and asks the
    // table once instead of passing through each level.
    while (bottom->m_keepingSource)
        bottom = bottom->m_keepingSource;
    if (!bottom->m_source)
        return QModelIndex();
    // mapToSource accepts only indexes of its own model, so the parent is first re-created as one
    // of bottom's.
    const QModelIndex sourceParent
        = parent.isValid() ? bottom->mapToSource(bottom->indexAtSamePlace(parent)) : QModelIndex();
    const QModelIndex below = bottom->m_source->index(row, column, sourceParent);
    return below.isValid() ? createIndex(below.row(), below.column(), below.internalPointer()) : QModelIndex();
}

// The answer is read once, when a decorator above takes this model as its source, so it must not
// change afterwards.
bool ZrModernGrids::IdentityProxyModel::keepsSourceStructure() const
{
    return true;
}

// False is the cautious default: callers then go through data() of this model.
bool ZrModernGrids::IdentityProxyModel::passesDataOn(int, int) const
{
    return false;
}

const QVariant *ZrModernGrids::IdentityProxyModel::storedData(const QModelIndex &, int) const
{
    return nullptr;
}

QVariant ZrModernGrids::IdentityProxyModel::data(const QModelIndex &index, int role) const
{
    return m_source ? m_source->data(sourceIndex(index), role) : QIdentityProxyModel::data(index, role);
}
