#pragma once

#include "ZrControlsExport.h"

class QAbstractItemModel;
class QAbstractProxyModel;

namespace ZrModernGrids {

class ItemModelHierarchyVisitor;

// Walks a proxy chain from the outermost model down to the innermost source model.
class ZRCONTROLS_EXPORT ItemModelHierarchyParser
{
public:
    void parse(QAbstractItemModel *model, ItemModelHierarchyVisitor &visitor);
    void parse(QAbstractProxyModel *model, ItemModelHierarchyVisitor &visitor);
};

} // namespace ZrModernGrids
