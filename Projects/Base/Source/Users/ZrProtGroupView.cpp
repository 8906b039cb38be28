/*
 * Shows the protocol groups as a tree without a header, over a model that it creates and loads
 * itself. Selection calls are handed to that model, and the context menu is put together anew for
 * each request.
 */
#include "ZrProtGroupView.h"

#include "ZrAction.h"
#include "ZrProtGroupModel.h"
#include "ZrProtGroupSubgroupDelegate.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

ZrProtGroupView::ZrProtGroupView(ZrSqlDatabase &database, QWidget *parent)
    : ZrTreeView(parent)
    , m_model(new ZrProtGroupModel(&database, this))
    , m_contextMenu(new QMenu)
    , m_markMenu(new QMenu)
{
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setShowGrid(false);
    setItemDelegate(new ZrProtGroupSubgroupDelegate(this));
    setModel(m_model);
    // The view is already attached, so it learns of the rows through the model's insert
    // notifications.
    m_model->load();
    retranslateUi();
}

ZrProtGroupView::~ZrProtGroupView() = default;

void ZrProtGroupView::retranslateUi()
{
    m_markMenu->setTitle(tr("Mark"));
}

const ZrProtGroup &ZrProtGroupView::selections() const
{
    // This is the model's live tree, so later clicks show through the reference; a copy of it
    // keeps activated nodes only.
    return m_model->root();
}

void ZrProtGroupView::setSelection(const ZrProtGroup &selection)
{
    m_model->setSelection(selection);
}

void ZrProtGroupView::setAll()
{
    m_model->setAll(true);
}

void ZrProtGroupView::unsetAll()
{
    m_model->setAll(false);
}

void ZrProtGroupView::contextMenuEvent(QContextMenuEvent *event)
{
    // Both menus are reused, and without clearing them the entries would pile up with each
    // request.
    m_markMenu->clear();
    m_markMenu->addSeparator();
    ZrAction *checkAll = addContextFunction(CheckAll);
    checkAll->setEnabled(false);
    m_markMenu->addAction(checkAll);
    m_markMenu->addAction(addContextFunction(CheckNone));
    m_markMenu->addSeparator();
    m_markMenu->addAction(addContextFunction(MarkAllOfSameLevel));
    m_markMenu->addAction(addContextFunction(UnmarkAllOfSameLevel));
    m_markMenu->addSeparator();
    m_markMenu->addAction(addContextFunction(MarkCurrentAndChildren));
    m_markMenu->addAction(addContextFunction(UnmarkCurrentAndChildren));

    // This drops the entry for the submenu but does not delete the submenu, which is added again
    // below.
    m_contextMenu->clear();
    m_contextMenu->addSeparator();
    m_contextMenu->addMenu(m_markMenu.get());
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(addContextFunction(ExpandAll));
    m_contextMenu->addAction(addContextFunction(CollapseAll));
    // popup returns at once, so the menus have to live longer than this handler.
    m_contextMenu->popup(event->globalPos());
}
