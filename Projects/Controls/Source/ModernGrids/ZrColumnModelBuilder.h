#pragma once

#include "ZrControlsExport.h"

#include <QIcon>
#include <QList>
#include <QModelIndex>
#include <QVariant>

#include <functional>

class QAbstractItemModel;
class QIdentityProxyModel;
class QObject;

// Records how one grid column is decorated and builds that decorator stack for any column
// number over any source; nothing is created before build.
class ZRCONTROLS_EXPORT ZrColumnModelBuilder
{
public:
    using Fallback = std::function<QVariant()>;

    ZrColumnModelBuilder() = default;
    static ZrColumnModelBuilder ACustom(QObject *parent);

    ZrColumnModelBuilder &withConstantData(int role, const QVariant &value);
    ZrColumnModelBuilder &withConstantData(int role, std::function<QVariant()> value);
    ZrColumnModelBuilder &withData(int role, std::function<QVariant(const QModelIndex &)> data);
    ZrColumnModelBuilder &withData(std::function<QVariant(const QModelIndex &, int, const Fallback &)> data);
    ZrColumnModelBuilder &withMappedData(int role, std::function<QVariant(const QModelIndex &, const QVariant &)> map);
    ZrColumnModelBuilder &withHeaderData(int role, const QVariant &value, Qt::Orientation orientation);
    ZrColumnModelBuilder &withHeader(const QString &text, const QIcon &icon, Qt::Orientation orientation);

    // The outermost decorator of a new stack for the column, or the source without steps.
    QAbstractItemModel *build(int column, QAbstractItemModel *source) const;

private:
    using Recipe = std::function<QIdentityProxyModel *(int)>;

    QList<Recipe> m_recipes;
    QObject *m_parent = nullptr;
};
