#pragma once

#include "ZrControlsExport.h"

class QAbstractItemModel;

namespace ZrModernGrids {

// Called by ItemModelHierarchyParser for every model of a proxy chain, outermost first.
class ZRCONTROLS_EXPORT ItemModelHierarchyVisitor
{
public:
    ItemModelHierarchyVisitor() = default;
    ItemModelHierarchyVisitor(const ItemModelHierarchyVisitor &) = default;
    ItemModelHierarchyVisitor &operator=(const ItemModelHierarchyVisitor &) = default;
    virtual ~ItemModelHierarchyVisitor();

    virtual void visitModel(QAbstractItemModel *model) = 0;
};

} // namespace ZrModernGrids
