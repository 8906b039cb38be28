#pragma once

#include "ZrAbstractItemModel.h"
#include "ZrBaseExport.h"
#include "ZrProtGroup.h"

class ZrSqlDatabase;

// The active protocol main groups, their subgroups and titles as a check-box tree.
class ZRBASE_EXPORT ZrProtGroupModel : public ZrAbstractItemModel
{
    Q_OBJECT

public:
    ZrProtGroupModel(ZrSqlDatabase *database, QObject *parent = nullptr);
    ~ZrProtGroupModel() override;

    // Appends the groups of the database to the root.
    void load();
    const ZrProtGroup &root() const { return m_root; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    using ZrAbstractItemModel::data;
    QVariant data(const QModelIndex &index, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Deletes the nodes it takes out; top-level rows stay.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    void setAll(bool on);
    // Activates the activated, non-custom nodes of the selection (and their ancestors) after
    // clearing the root and the main groups.
    void setSelection(const ZrProtGroup &selection);

private:
    ZrProtGroup *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(ZrProtGroup *node) const;

    ZrSqlDatabase *m_database;
    ZrProtGroup m_root;
};
