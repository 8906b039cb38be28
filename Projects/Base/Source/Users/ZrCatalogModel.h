#pragma once

#include "ZrAbstractItemModel.h"
#include "ZrBaseExport.h"

#include <QList>

class ZrModelItem;
class ZrSqlStatement;

// The items of one catalogue list of md_catalog as a check-box tree; column 0 of an item is its
// id, column 1 its caption.
class ZRBASE_EXPORT ZrCatalogModel : public ZrAbstractItemModel
{
    Q_OBJECT

public:
    explicit ZrCatalogModel(QObject *parent = nullptr);
    ~ZrCatalogModel() override;

    // Reloads the tree as a model reset; without checked ids every item is checked.
    void update(int catalogListId, const QList<int> &checkedIds);
    // Checked ids in pre-order; with singleRoot a parent of more than one checked branch (or of
    // one under a checked parent) is checked first.
    QList<int> selectedIds(bool singleRoot);
    bool allSelected() const;
    ZrModelItem *firstSelected() const;
    ZrModelItem *root() const { return m_root; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    using ZrAbstractItemModel::data;
    QVariant data(const QModelIndex &index, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    void checkItem(const QModelIndex &index, bool checked, bool withChildren);

private:
    ZrModelItem *itemOf(const QModelIndex &index) const;
    void addChildItems(ZrModelItem *item, ZrSqlStatement &statement, const QList<int> &checkedIds);
    void setChildrenChanged(const QModelIndex &index);

    ZrModelItem *m_root;
};
