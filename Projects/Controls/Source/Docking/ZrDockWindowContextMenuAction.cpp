/*
 * Fills a dock group's window menu from the actions kept in the group's private data, so an entry
 * acts directly on the docks. The menu is filled once on construction and again at each
 * aboutToShow.
 */
#include "ZrDockWindowContextMenuAction.h"

#include "ZrDockContainer.h"
#include "ZrMainWindowDockWidgetGroup_p.h"

#include <QMenu>

ZrDockWindowContextMenuAction::ZrDockWindowContextMenuAction(ZrMainWindowDockWidgetGroup *group,
                                                             QWidget *parent)
    : QAction(group->icon(), group->name(), parent)
    , m_group(group)
    , m_menu(new QMenu(group->name(), parent))
{
    connect(m_menu, &QMenu::aboutToShow, this, &ZrDockWindowContextMenuAction::updateWindowActions);
    setMenu(m_menu);
    updateWindowActions();
}

ZrDockWindowContextMenuAction::~ZrDockWindowContextMenuAction()
{
    // Without a parent widget the menu has no other owner.
    if (m_menu && !m_menu->parent())
        delete m_menu.data();
}

void ZrDockWindowContextMenuAction::updateWindowActions()
{
    // QMenu::clear deletes only the actions the menu itself owns, here the separators; the group's
    // actions have other parents and survive.
    m_menu->clear();
    if (!m_group)
        return;
    if (m_group->d->closeAction)
        m_menu->addAction(m_group->d->closeAction);
    m_menu->addSeparator();
    m_menu->addActions(m_group->d->windowActions);
    m_menu->addSeparator();
    m_group->d->openAllAction->setEnabled(!m_group->allChildsVisible());
    m_menu->addAction(m_group->d->openAllAction);
    // Runs even when the group has no container now, so no toggle from an earlier container stays
    // behind.
    delete m_toggleCopy.data();
    if (m_group->d->dockContainer) {
        m_toggleCopy = m_group->d->dockContainer->createToggleDetachAction(parent());
        m_menu->addAction(m_toggleCopy);
    }
}
