/*
 * Fills a menu once, at construction, with one entry per layout key of the container, and rewrites
 * the action's text from the checked state, first directly and then on each trigger.
 */
#include "ZrDockContainerAction.h"

#include "ZrDockContainer.h"
#include "ZrStockIcon.h"

#include <QMenu>

ZrDockContainerAction::ZrDockContainerAction(ZrDockContainer *container, QObject *parent)
    : ZrAction(parent)
    , m_menu(new QMenu)
{
    setIcon(ZrStockIcon::direction_external(16));
    if (container) {
        for (const QString &key : container->layouts())
            m_menu->addAction(new QAction(key, m_menu));
    }
    setMenu(m_menu);
    updateState(isChecked());
    connect(this, &QAction::triggered, this, &ZrDockContainerAction::updateState);
}

ZrDockContainerAction::~ZrDockContainerAction()
{
    // QAction::setMenu() takes no ownership, so the parentless menu goes here, along with the
    // entries parented to it.
    delete m_menu.data();
}

void ZrDockContainerAction::updateState(bool checked)
{
    setText(checked ? tr("Move all dock windows back to main window")
                    : tr("Move all dock windows to child window"));
}
