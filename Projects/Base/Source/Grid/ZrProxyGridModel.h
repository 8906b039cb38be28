#pragma once

#include "ZrBaseExport.h"

#include <QIdentityProxyModel>

#include <functional>
#include <memory>

class ZrProxyGridModelPrivate;

// An identity proxy over a grid model whose owner rewrites cell values, header values and item
// flags, and intercepts edits, through functions registered per (role, column); -1 means any.
// Lookup order: the first exact entry, the column's function, the role's function, the default.
// Cell functions apply only to rows whose grid item is fetched.
class ZRBASE_EXPORT ZrProxyGridModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    using DataFunction = std::function<QVariant(const QModelIndex &, const QVariant &, int)>;
    using HeaderFunction = std::function<QVariant(int, const QVariant &, int)>;
    using ItemFlagFunction = std::function<Qt::ItemFlags(const QModelIndex &, Qt::ItemFlags)>;
    using SetDataFunction = std::function<bool(const QModelIndex &, const QVariant &, int)>;

    explicit ZrProxyGridModel(QObject *parent = nullptr);
    ~ZrProxyGridModel() override;

    void setProxyFunction(const DataFunction &function, int role, int column);
    void setHeaderProxyFunction(const HeaderFunction &function, int role, int section);
    void setItemFlagProxyFunction(const ItemFlagFunction &function, int column);
    void setDataProxyFunction(const SetDataFunction &function, int role, int column);
    DataFunction getMatchingFunc(int role, int column) const;
    // Data functions only; the default one can be replaced, never removed.
    void removeProxyFunction(int role, int column);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    ZrProxyGridModelPrivate *d_func() { return d.get(); }
    const ZrProxyGridModelPrivate *d_func() const { return d.get(); }

private:
    std::unique_ptr<ZrProxyGridModelPrivate> d;
};
