#pragma once

#include "ZrControlsExport.h"

#include <QColor>
#include <QModelIndex>
#include <QVariant>

#include <functional>

class QAbstractItemModel;
class QAbstractProxyModel;
class QObject;
class QSortFilterProxyModel;

// Stacks decorators over a source model as its steps are called (each one on top of the one
// before) and finishes the stack with a sort/filter proxy or a plain identity proxy.
class ZRCONTROLS_EXPORT ZrDecoratedModelBuilder
{
public:
    using Fallback = std::function<QVariant()>;

    // Every proxy becomes a child of the model.
    explicit ZrDecoratedModelBuilder(QAbstractItemModel *model);
    ZrDecoratedModelBuilder(QAbstractItemModel *model, QSortFilterProxyModel *proxy, QObject *parent);

    ZrDecoratedModelBuilder &withAlternateRowShading(const QColor &first, const QColor &second);
    ZrDecoratedModelBuilder &withCache();
    ZrDecoratedModelBuilder &withCheckboxMultiMark(std::function<void(const QModelIndex &, Qt::CheckState)> setter,
                                                   std::function<bool(const QModelIndex &)> getter);
    ZrDecoratedModelBuilder &withData(int role, std::function<QVariant(const QModelIndex &, int)> data);
    ZrDecoratedModelBuilder &withData(int role, std::function<QVariant(const QModelIndex &, int, const Fallback &)> data);
    ZrDecoratedModelBuilder &withData(std::function<QVariant(const QModelIndex &, int)> data);
    ZrDecoratedModelBuilder &withData(std::function<QVariant(const QModelIndex &, int, const Fallback &)> data);
    ZrDecoratedModelBuilder &withFetchMore(std::function<bool(const QModelIndex &)> canFetchMore,
                                           std::function<void(const QModelIndex &)> fetchMore);
    ZrDecoratedModelBuilder &withHorizontalHeaderData(std::function<QVariant(int, int)> header);
    ZrDecoratedModelBuilder &withVerticalHeaderData(std::function<QVariant(int, int)> header);
    ZrDecoratedModelBuilder &withSetData(int role, std::function<bool(const QModelIndex &, const QVariant &)> setData);
    ZrDecoratedModelBuilder &withSort(std::function<void(int, Qt::SortOrder)> sort);
    ZrDecoratedModelBuilder &withProxy(QAbstractProxyModel *proxy);
    // Recorded for build (the last one given wins); nothing is stacked now.
    ZrDecoratedModelBuilder &withSortAndFilter(QSortFilterProxyModel *proxy);

    // The model for the view: the sort/filter proxy over the stack, or a new identity proxy.
    QAbstractProxyModel *build();

private:
    ZrDecoratedModelBuilder &embeddNewModel(QAbstractProxyModel *proxy);

    QObject *m_parent;
    QAbstractItemModel *m_current;
    QSortFilterProxyModel *m_sortFilterProxy;
};
