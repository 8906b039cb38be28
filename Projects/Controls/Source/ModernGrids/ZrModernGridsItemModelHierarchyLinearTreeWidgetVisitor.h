#pragma once

#include "ZrModernGridsItemModelHierarchyVisitor.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace ZrModernGrids {

// Writes each model of a chain as a top-level item of a tree widget (not owned), with its
// header captions and its first three rows below it; a column dispatcher also shows the chain
// of each of its column models.
class ZRCONTROLS_EXPORT ItemModelHierarchyLinearTreeWidgetVisitor : public ItemModelHierarchyVisitor
{
public:
    explicit ItemModelHierarchyLinearTreeWidgetVisitor(QTreeWidget *treeWidget);

    void visitModel(QAbstractItemModel *model) override;

private:
    void buildHeaderItem(QAbstractItemModel *model, QTreeWidgetItem *parent);
    void buildDataRows(QAbstractItemModel *model, QTreeWidgetItem *parent);

    QTreeWidget *m_treeWidget;
};

} // namespace ZrModernGrids
