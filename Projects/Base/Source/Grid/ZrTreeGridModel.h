#pragma once

#include "ZrBaseExport.h"
#include "ZrGridModel.h"

// The tree grid model: top-level rows are the buffer's rows, children are loaded on demand.
// Every index carries its ZrGridItem. A parent's children count for the views only once they
// were announced (the buffer learns the count while it validates the parent, before that).
class ZRBASE_EXPORT ZrTreeGridModel : public ZrGridModel
{
    Q_OBJECT

public:
    explicit ZrTreeGridModel(const std::shared_ptr<ZrSqlGridBuffer> &buffer, QObject *parent = nullptr);
    ~ZrTreeGridModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // False without a buffer and for rows that are not there.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    void insertRow(int id, int parentId, int row) override;
    int idFromIndex(QModelIndex index) override;
    ZrGridItem *rowFromIndex(const QModelIndex &index) const override;
    QModelIndex indexOfRow(ZrGridItem *item) const override;
    QVariant internalData(const QModelIndex &index) override;

private slots:
    void insertChildRows(ZrGridItem *aParent);

private:
    bool isVisible(const ZrGridItem *item) const;
};
