/*
 * Declares a two-stage fluent builder for item models. A caller starts with ItemModelBuilder, on
 * an existing source or through a factory for a table or tree, and chooses the columns, which
 * yields an ItemModelCustomizationBuilder. Its steps return the same builder for chaining and
 * stack proxies until one of the build methods returns the outermost one. The builders hold plain
 * pointers; the models they create belong to their QObject parents and outlive the builder.
 */
#pragma once

#include "ZrControlsExport.h"

#include "ZrModernGridsModel.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QModelIndex>
#include <QVariant>

#include <functional>
#include <memory>

class QAbstractProxyModel;
class QSortFilterProxyModel;

namespace ZrModernGrids {

class ObservableSortFilterProxyModelExtension;

// Result of buildWithComponents, for callers that need the sort proxy or its extension besides the
// model. It owns nothing.
struct ItemModelBundleWithComponents
{
    QAbstractProxyModel *model = nullptr;
    // Null when no sort and filter step was used, otherwise the same object as model.
    QSortFilterProxyModel *sortFilterProxy = nullptr;
    // Set only by the withSortAndFilter overload that takes a role and a locale.
    ObservableSortFilterProxyModelExtension *extension = nullptr;
};

// Second stage: each step wraps the top of the stack in one more proxy (a child of the
// builder's parent object); build puts the outermost layer on.
class ZRCONTROLS_EXPORT ItemModelCustomizationBuilder
{
public:
    using SourceData = std::function<QVariant(int)>;

    // The model is the bottom of this stage's stack; parent becomes the parent of the proxies that
    // the steps create.
    ItemModelCustomizationBuilder(QAbstractItemModel *model, int itemRole, QObject *parent);
    ItemModelCustomizationBuilder(QAbstractItemModel *model, QObject *parent);

    ItemModelCustomizationBuilder &withData(int role, std::function<QVariant(const QModelIndex &)> data);
    // SourceData takes a role and returns a value, so a function can build on what lies below it,
    // such as adding a unit to the existing display text.
    ItemModelCustomizationBuilder &withData(int role,
                                            std::function<QVariant(const QModelIndex &, const SourceData &)> data);
    ItemModelCustomizationBuilder &withData(std::function<QVariant(const QModelIndex &, int)> data);
    ItemModelCustomizationBuilder &withData(std::function<QVariant(const QModelIndex &, int, const SourceData &)> data);
    ItemModelCustomizationBuilder &withSetData(int role, std::function<bool(const QModelIndex &, const QVariant &)> setData);
    ItemModelCustomizationBuilder &withSetDataUsingModel(
        int role, std::function<bool(const QModelIndex &, const QVariant &, QAbstractItemModel *)> setData);
    ItemModelCustomizationBuilder &withHorizontalHeaderData(int role, std::function<QVariant(int)> header);
    // The function's arguments are section and role.
    ItemModelCustomizationBuilder &withHorizontalHeaderData(std::function<QVariant(int, int)> header);
    ItemModelCustomizationBuilder &withVerticalHeaderData(int role, std::function<QVariant(int)> header);
    ItemModelCustomizationBuilder &withVerticalHeaderData(std::function<QVariant(int, int)> header);
    ItemModelCustomizationBuilder &withSort(std::function<void(int, Qt::SortOrder)> sort);
    ItemModelCustomizationBuilder &withSortUsingModel(std::function<void(int, Qt::SortOrder, QAbstractItemModel *)> sort);
    // Both arguments are item values read under the given role, not indexes.
    ItemModelCustomizationBuilder &withCustomRowCompare(std::function<bool(QVariant, QVariant)> compare, int role);
    ItemModelCustomizationBuilder &withFetchMore(std::function<bool(const QModelIndex &)> canFetchMore,
                                                 std::function<void(const QModelIndex &)> fetchMore);
    ItemModelCustomizationBuilder &withCache();
    ItemModelCustomizationBuilder &withAlternateRowShading(const QColor &even, const QColor &odd);
    // The proxy's previous source model is replaced, and its parent is left unchanged.
    ItemModelCustomizationBuilder &withProxy(QAbstractProxyModel *proxy);
    // The proxy becomes the outermost layer at build, wherever this step stands.
    ItemModelCustomizationBuilder &withSortAndFilter(QSortFilterProxyModel *proxy);
    // A locale-aware proxy with that sort role and an observable extension on it.
    ItemModelCustomizationBuilder &withSortAndFilter(int sortRole, const QLocale &locale);
    // Needs the extension, so call withSortAndFilter with a role and a locale first. Here the
    // extension sends; in the next overload it receives.
    ItemModelCustomizationBuilder &withActionOnSortAndFilter(const char *signal, const QObject *receiver,
                                                             const char *method);
    ItemModelCustomizationBuilder &withActionOnSortAndFilter(const QObject *sender, const char *signal,
                                                             const char *method);

    bool isSortFilterProxyConfigured() const;
    // Call it once, after all other steps: steps added later would not be part of a model already
    // returned.
    QAbstractProxyModel *build();
    ItemModelBundleWithComponents buildWithComponents();

private:
    // Shared by the decorating steps; sets the proxy's source to the current top and makes the
    // proxy the new top.
    ItemModelCustomizationBuilder &embeddNewModel(QAbstractProxyModel *proxy);
    QAbstractProxyModel *buildRaw();

    int m_itemRole;
    QObject *m_parent;
    // Current top of the stack, moved up by each decorating step.
    QAbstractItemModel *m_model;
    // Kept apart from m_model until build, so that it ends up outermost.
    QSortFilterProxyModel *m_sortFilterProxy = nullptr;
    ObservableSortFilterProxyModelExtension *m_extension = nullptr;
};

// First stage: a source model of items turned into a model with a fixed set of columns.
// Everything it creates is a child of the source model.
class ZRCONTROLS_EXPORT ItemModelBuilder
{
public:
    // The source also becomes the parent of everything built on it, so it must outlive the use of
    // the result.
    ItemModelBuilder(QAbstractItemModel *source, int itemRole);

    // The factories create the source model themselves and give it the parent passed here.
    // Overloads without items start empty, and those without a role use Qt::UserRole.
    static ItemModelBuilder ATableModel(const QList<QVariant> &items, int itemRole, QObject *parent);
    static ItemModelBuilder ATableModel(const QList<QVariant> &items, QObject *parent);
    static ItemModelBuilder ATableModel(int itemRole, QObject *parent);
    static ItemModelBuilder ATableModel(QObject *parent);
    static ItemModelBuilder ATreeModel(QObject *parent);

    // One entry per column, in column order; each entry supplies the model stack for its column.
    ItemModelCustomizationBuilder withColumns(const QList<std::shared_ptr<Model>> &columns) const;
    ItemModelCustomizationBuilder withColumn(const std::shared_ptr<Model> &column) const;
    // Columns without models of their own, to be filled by the steps of the second stage.
    ItemModelCustomizationBuilder withColumns(int count) const;

private:
    // The same object as m_source, held as the parent for new layers.
    QObject *m_parent;
    int m_itemRole;
    QAbstractItemModel *m_source;
};

} // namespace ZrModernGrids
