#pragma once

#include "ZrBaseExport.h"

#include <QIdentityProxyModel>
#include <QPointer>

#include <memory>

class ZrGridBuffer;
class ZrGridColumnManager;
class ZrGridManager;

// The SQL grid's sort mode over its table model: the position column "Pos." shows each row's
// stored position and, while sorting, its new one; rows are renumbered by dragging them. Dropped
// rows are moved through the source model's moveRows, so views and proxies see real moves.
class ZRBASE_EXPORT ZrSqlGridSortModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    ZrSqlGridSortModel(const std::shared_ptr<ZrGridBuffer> &buffer, ZrGridColumnManager *columnManager,
                       ZrGridManager *gridManager, QObject *parent = nullptr);
    ~ZrSqlGridSortModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    // Listed rows are taken in ascending order without repeats; a drop onto an item (row -1)
    // is a drop at the end.
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    bool hasSortChanged() const { return m_sortChanged; }
    void resetSortingChanged() { m_sortChanged = false; }
    void setSortEnabled(bool enabled) { m_sortEnabled = enabled; }
    bool isSortEnabled() const { return m_sortEnabled; }
    // Announces the position cell of the row.
    void updatePosCol(int row);

signals:
    void selectRequested(QList<int> aRows);

private:
    bool isPositionColumn(int section) const;
    int positionViewColumn() const;

    QPointer<ZrGridColumnManager> m_columnManager;
    QPointer<ZrGridManager> m_gridManager;
    std::shared_ptr<ZrGridBuffer> m_buffer;
    mutable bool m_sortChanged = false;
    bool m_sortEnabled = false;
};
