/*
 * Visits a proxy chain by recursion, with two overloads that call each other: one finds out
 * whether a model is a proxy, the other visits a proxy and goes on to its source.
 */
#include "ZrModernGridsItemModelHierarchyParser.h"

#include "ZrModernGridsItemModelHierarchyVisitor.h"

#include <QAbstractProxyModel>

using namespace ZrModernGrids;

void ItemModelHierarchyParser::parse(QAbstractItemModel *model, ItemModelHierarchyVisitor &visitor)
{
    if (!model)
        return;
    if (auto *proxy = qobject_cast<QAbstractProxyModel *>(model)) {
        // The pointer's static type selects the proxy overload, so this does not call itself.
        parse(proxy, visitor);
        return;
    }
    visitor.visitModel(model);
}

void ItemModelHierarchyParser::parse(QAbstractProxyModel *model, ItemModelHierarchyVisitor &visitor)
{
    if (!model)
        return;
    // Visiting before descending gives the outermost-first order. A proxy without a source ends
    // the walk at the null check.
    visitor.visitModel(model);
    parse(model->sourceModel(), visitor);
}
