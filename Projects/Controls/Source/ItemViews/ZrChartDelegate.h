#pragma once

#include "ZrControlsExport.h"

#include <QAbstractItemDelegate>
#include <QBrush>

class QGradient;

// Paints a chart value: sets up the painter and option from the item's roles, then draws the
// shape of the subclass.
class ZRCONTROLS_EXPORT ZrChartDelegate : public QAbstractItemDelegate
{
public:
    explicit ZrChartDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override = 0;

    virtual void paintShape(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const = 0;
    virtual void paintAfterShape(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const = 0;

protected:
    // A linear gradient from the given start down to the rectangle's height.
    QBrush createBrushFromGradient(const QGradient *gradient, const QRect &rect) const;
};

// A rectangle.
class ZRCONTROLS_EXPORT ZrBarChartDelegate : public ZrChartDelegate
{
public:
    explicit ZrBarChartDelegate(QObject *parent);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintShape(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintAfterShape(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A dot centred on the top edge of the rectangle.
class ZRCONTROLS_EXPORT ZrBarChartLineDelegate : public ZrChartDelegate
{
public:
    explicit ZrBarChartLineDelegate(QObject *parent);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintShape(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintAfterShape(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class ZRCONTROLS_EXPORT ZrBarChartPointDelegate : public ZrChartDelegate
{
public:
    explicit ZrBarChartPointDelegate(QObject *parent);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintShape(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintAfterShape(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
