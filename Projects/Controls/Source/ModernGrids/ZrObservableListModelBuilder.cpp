/*
 * Starts a model over an observable list, either in one static call or in two steps, where
 * AModel(parent) keeps the parent and of(list) then uses it. Both ways lead to a
 * ZrObservableListModelWithColumnsBuilder, whose withColumns yields the decorated model builder;
 * AListModelFor makes that call itself.
 */
#include "ZrObservableListModelBuilder.h"

ZrObservableListModelBuilder::ZrObservableListModelBuilder(QObject *parent)
    : m_parent(parent)
{
}

ZrObservableListModelBuilder ZrObservableListModelBuilder::AModel(QObject *parent)
{
    return ZrObservableListModelBuilder(parent);
}

ZrObservableListModelWithColumnsBuilder ZrObservableListModelBuilder::AModel(const ZrObservableVariantListProxy &list,
                                                                            QObject *parent)
{
    return ZrObservableListModelWithColumnsBuilder(list, parent);
}

ZrObservableListModelWithColumnsBuilder ZrObservableListModelBuilder::AModelFor(const ZrObservableVariantListProxy &list,
                                                                               QObject *parent)
{
    return ZrObservableListModelWithColumnsBuilder(list, parent);
}

ZrDecoratedModelBuilder ZrObservableListModelBuilder::AListModelFor(const ZrObservableVariantListProxy &list,
                                                                    QObject *parent)
{
    // The list's model reports no columns of its own, so one is added here to give each row a
    // cell.
    return AModelFor(list, parent).withColumns(1);
}

ZrObservableListModelWithColumnsBuilder ZrObservableListModelBuilder::of(const ZrObservableVariantListProxy &list) const
{
    return ZrObservableListModelWithColumnsBuilder(list, m_parent);
}
