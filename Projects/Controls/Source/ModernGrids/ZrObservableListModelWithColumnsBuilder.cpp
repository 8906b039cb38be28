/*
 * Wraps an observable list in a model and stacks column decorators over it. The constructor binds
 * the list's model, and either withColumns overload puts a new decorator on that same model and
 * passes on the top of the stack.
 */
#include "ZrObservableListModelWithColumnsBuilder.h"

#include "ZrModernGridsColumnModelDecorator.h"
#include "ZrModernGridsModel.h"
#include "ZrObservableVariantListModel.h"

ZrObservableListModelWithColumnsBuilder::ZrObservableListModelWithColumnsBuilder(const ZrObservableVariantListProxy &list,
                                                                                 QObject *parent)
    : m_parent(parent)
{
    // setSource throws for an unbound proxy; the unique_ptr then deletes the model, and release
    // gives it up only once binding has worked.
    auto model = std::make_unique<ZrObservableVariantListModel>(parent);
    model->setSource(list);
    m_model = model.release();
}

ZrDecoratedModelBuilder ZrObservableListModelWithColumnsBuilder::withColumns(int count)
{
    auto *columns = new ZrModernGrids::ColumnModelDecorator(count, m_parent);
    columns->setSourceModel(m_model);
    return ZrDecoratedModelBuilder(columns, nullptr, m_parent);
}

ZrDecoratedModelBuilder ZrObservableListModelWithColumnsBuilder::withColumns(
    const QList<std::shared_ptr<ZrModernGrids::Model>> &specs)
{
    auto *columns = new ZrModernGrids::ColumnModelDecorator(specs.size(), m_parent);
    columns->setSourceModel(m_model);
    QAbstractItemModel *current = columns;
    // Each spec wraps the result of the one before: two specs give the chain columns, spec 0, spec
    // 1.
    for (int column = 0; column < specs.size(); ++column)
        current = specs.at(column)->model(column, current);
    return ZrDecoratedModelBuilder(current, nullptr, m_parent);
}
