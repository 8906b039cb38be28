#pragma once

#include "ZrBaseExport.h"
#include "ZrWidget.h"

#include <QList>

class ZrAction;
class ZrCatalogModel;
class ZrTreeView;

// A catalogue list as a check-box tree with a context menu to mark, unmark, expand and collapse
// branches.
class ZRBASE_EXPORT ZrSelectCatalog : public ZrWidget
{
    Q_OBJECT

public:
    ZrSelectCatalog();
    ~ZrSelectCatalog() override;

    void refresh(int catalogListId, const QList<int> &checkedIds);
    QList<int> selectedIds(bool singleRoot);
    bool allSelected() const;
    // The id of the first checked item's parent; 0 for none or a top-level item.
    int rootParentId() const;

    ZrTreeView *treeView() const { return m_treeView; }
    ZrCatalogModel *model() const { return m_model; }

public slots:
    void showContextMenu(const QPoint &position);
    void selectBranch();
    void unselectBranch();
    void expandAll();
    void collapseAll();

private:
    void expandFirst();

    ZrTreeView *m_treeView;
    ZrCatalogModel *m_model;
    ZrAction *m_markAction;
    ZrAction *m_unmarkAction;
    ZrAction *m_expandAllAction;
    ZrAction *m_collapseAllAction;
};
