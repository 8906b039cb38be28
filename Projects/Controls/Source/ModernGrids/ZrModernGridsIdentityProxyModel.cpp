#include "ZrModernGridsIdentityProxyModel.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

QString ZrModernGrids::readableTypeName(const std::type_info &type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return QStringLiteral("class ") + QString::fromLatin1(status == 0 && demangled ? demangled.get() : type.name());
}

ZrModernGrids::IdentityProxyModel::IdentityProxyModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
    setObjectName(readableTypeName(typeid(IdentityProxyModel)));
}

ZrModernGrids::IdentityProxyModel::~IdentityProxyModel() = default;

QVariant ZrModernGrids::IdentityProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QAbstractItemModel *source = sourceModel();
    return source ? source->headerData(section, orientation, role) : QVariant();
}

bool ZrModernGrids::IdentityProxyModel::keepsSourceStructure() const
{
    return true;
}

bool ZrModernGrids::IdentityProxyModel::passesDataOn(int, int) const
{
    return false;
}

QModelIndex ZrModernGrids::IdentityProxyModel::indexAtSamePlace(const QModelIndex &below) const
{
    return below.isValid() ? createIndex(below.row(), below.column(), below.internalPointer()) : QModelIndex();
}
