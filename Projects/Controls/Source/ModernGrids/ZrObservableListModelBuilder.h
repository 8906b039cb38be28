/*
 * Declares the starting calls for building grid models over an observable list. The AModel
 * overload without a list returns this builder, which remembers the parent for of; the calls that
 * take a list skip that step and work with the parent given to them.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDecoratedModelBuilder.h"
#include "ZrObservableListModelWithColumnsBuilder.h"

class ZrObservableVariantListProxy;

// Entry point for grids over observable lists; the models get the builder's parent.
class ZRCONTROLS_EXPORT ZrObservableListModelBuilder
{
public:
    static ZrObservableListModelBuilder AModel(QObject *parent = nullptr);
    static ZrObservableListModelWithColumnsBuilder AModel(const ZrObservableVariantListProxy &list,
                                                          QObject *parent = nullptr);
    static ZrObservableListModelWithColumnsBuilder AModelFor(const ZrObservableVariantListProxy &list,
                                                             QObject *parent = nullptr);
    // One column over the list.
    static ZrDecoratedModelBuilder AListModelFor(const ZrObservableVariantListProxy &list, QObject *parent = nullptr);

    ZrObservableListModelWithColumnsBuilder of(const ZrObservableVariantListProxy &list) const;

private:
    explicit ZrObservableListModelBuilder(QObject *parent);

    // Handed on by of to the columns builder; not owned here.
    QObject *m_parent;
};
