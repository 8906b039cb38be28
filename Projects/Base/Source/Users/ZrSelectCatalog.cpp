/*
 * Shows a catalog as a tree with checkable branches and reports which ids are selected. refresh()
 * loads the list and the checked ids into ZrCatalogModel, which keeps the selection; the queries
 * here read it back from there. The context menu's actions mark or unmark the current branch
 * through the model, or expand and collapse the tree.
 */
#include "ZrSelectCatalog.h"

#include "ZrCatalogModel.h"
#include "ZrHBoxLayout.h"
#include "ZrModelItem.h"
#include "ZrStandardActions.h"
#include "ZrTreeView.h"

#include <QHeaderView>
#include <QMenu>

ZrSelectCatalog::ZrSelectCatalog()
    : ZrWidget(nullptr)
    , m_treeView(new ZrTreeView(this))
    , m_model(new ZrCatalogModel(this))
    , m_markAction(new ZrMarkCurrentAndChildsAction(this))
    , m_unmarkAction(new ZrUnmarkCurrentAndChildsAction(this))
    , m_expandAllAction(new ZrExpandAllAction(this))
    , m_collapseAllAction(new ZrCollapseAllAction(this))
{
    auto *layout = new ZrHBoxLayout;
    layout->addWidget(m_treeView, 1);
    layout->setContentsMargins(0, 0, 0, 0);
    setLayout(layout);

    m_treeView->setHeaderHidden(true);
    m_treeView->setRootIsDecorated(false);
    m_treeView->setAlternatingRowColors(true);
    m_treeView->setUniformRowHeights(true);
    m_treeView->setModel(m_model);
    // Comes after setModel, because the header gets its sections from the model. The width is
    // taken once, at construction.
    m_treeView->header()->resizeSection(0, width() - 30);

    m_treeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_treeView, &QWidget::customContextMenuRequested, this, &ZrSelectCatalog::showContextMenu);
    connect(m_markAction, &QAction::triggered, this, &ZrSelectCatalog::selectBranch);
    connect(m_unmarkAction, &QAction::triggered, this, &ZrSelectCatalog::unselectBranch);
    connect(m_expandAllAction, &QAction::triggered, this, &ZrSelectCatalog::expandAll);
    connect(m_collapseAllAction, &QAction::triggered, this, &ZrSelectCatalog::collapseAll);
}

ZrSelectCatalog::~ZrSelectCatalog() = default;

void ZrSelectCatalog::refresh(int catalogListId, const QList<int> &checkedIds)
{
    m_model->update(catalogListId, checkedIds);
    expandFirst();
    m_treeView->expandAll();
}

QList<int> ZrSelectCatalog::selectedIds(bool singleRoot)
{
    return m_model->selectedIds(singleRoot);
}

bool ZrSelectCatalog::allSelected() const
{
    return m_model->allSelected();
}

// Takes the first selected item and returns column 0 of its direct parent as a number: an item
// below a parent holding 3 gives 3. With nothing selected, or for an item at the top level, the
// result is 0.
int ZrSelectCatalog::rootParentId() const
{
    ZrModelItem *first = m_model->firstSelected();
    if (!first || !first->parent() || first->parent() == m_model->root())
        return 0;
    return first->parent()->data(0).toInt();
}

void ZrSelectCatalog::showContextMenu(const QPoint &position)
{
    QMenu menu(this);
    menu.addAction(m_markAction);
    menu.addAction(m_unmarkAction);
    menu.addAction(m_expandAllAction);
    menu.addAction(m_collapseAllAction);
    // The requested position is in viewport coordinates, so it is mapped from the viewport and not
    // from the tree view. The actions belong to this widget and outlive the local menu.
    menu.exec(m_treeView->viewport()->mapToGlobal(position));
}

// Works on the current index, not on the view's selection; without a current item nothing happens.
void ZrSelectCatalog::selectBranch()
{
    const QModelIndex current = m_treeView->currentIndex();
    if (current.isValid())
        m_model->setData(current, true, Qt::UserRole);
}

void ZrSelectCatalog::unselectBranch()
{
    const QModelIndex current = m_treeView->currentIndex();
    if (current.isValid())
        m_model->setData(current, false, Qt::UserRole);
}

void ZrSelectCatalog::expandAll()
{
    m_treeView->expandAll();
}

void ZrSelectCatalog::collapseAll()
{
    m_treeView->collapseAll();
    // The root decoration is switched off, so top-level items have no arrow to open them with.
    // Expanding the first one again keeps its children within reach.
    expandFirst();
}

void ZrSelectCatalog::expandFirst()
{
    const QModelIndex first = m_model->index(0, 0);
    // An empty model gives an invalid index, and there is nothing to expand.
    if (first.isValid())
        m_treeView->expand(first);
}
