#pragma once

#include "ZrBaseExport.h"
#include "ZrGridModel.h"

// The flat grid model: one row per top-level item of the buffer, no children. The root's row
// count is the count the grid model has announced.
class ZRBASE_EXPORT ZrTableGridModel : public ZrGridModel
{
    Q_OBJECT

public:
    explicit ZrTableGridModel(const std::shared_ptr<ZrSqlGridBuffer> &buffer, QObject *parent = nullptr);
    ~ZrTableGridModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // False without a buffer and for rows that are not there.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // The parent id is ignored; the new row is read from the database after its insertion.
    void insertRow(int id, int parentId, int row) override;
    int idFromIndex(QModelIndex index) override;
    ZrGridItem *rowFromIndex(const QModelIndex &index) const override;
    QModelIndex indexOfRow(ZrGridItem *item) const override;
    QVariant internalData(const QModelIndex &index) override;
};
