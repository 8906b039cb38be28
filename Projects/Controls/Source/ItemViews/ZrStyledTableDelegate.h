#pragma once

#include "ZrControlsExport.h"

#include <QPointer>
#include <QStyledItemDelegate>

#include <memory>

class QAbstractItemView;
class QTableView;
class QTreeView;

// Paints table cells in the suite's look: items as in a tree view, the row under the pointer
// highlighted, a hover frame round a selected hovered row, a focus frame and light grid lines.
class ZRCONTROLS_EXPORT ZrStyledTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZrStyledTableDelegate(QTableView *view);
    ~ZrStyledTableDelegate() override;

    // An invalid index: no row is hovered.
    void setHoveredRow(const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int getLastColumn() const;

    QPointer<QAbstractItemView> m_view;
    std::unique_ptr<QTreeView> m_styleTreeView;
    int m_hoveredRow = -1;
    bool m_hasHoveredRow = false;
};
