/*
 * Fills a menu with the container's layout entries and follows the container's signals to keep up
 * the menu's default entry, which a click on the action triggers, the enabled state of the
 * entries, and the tool tip. Entries are found by the layout name in their data; the one holding
 * "switch_back" is also kept apart in m_backAction. m_currentAction is left alone while the group
 * is attached, so that detaching can make it the default again.
 */
#include "ZrSwitchLayoutAction.h"

#include "ZrDockContainer.h"
#include "ZrStockIcon.h"

#include <QMenu>

ZrSwitchLayoutAction::ZrSwitchLayoutAction(ZrDockContainer *container, QWidget *parent)
    : QAction(parent)
    , m_container(container)
{
    setText(tr("Move dock window"));
    setIcon(ZrStockIcon::direction_external(16));
    m_commandsLine = tr("Commands for moving and positioning the dock windows");
    m_usedWithLine = tr("Currently used with: %1");
    m_toolTipTemplate = QStringLiteral("<span style=\"white-space: nowrap;\">%1</span><br/>"
                                       "<span style=\"white-space: nowrap;\">%2</span>");
    // The order matters: m_usedWithLine itself holds a %1, which has to survive for updateToolTip
    // to fill with the default entry's text. Were %2 replaced first, the other replace would put
    // the commands line there as well.
    m_toolTipTemplate.replace(QLatin1String("%1"), m_commandsLine);
    m_toolTipTemplate.replace(QLatin1String("%2"), m_usedWithLine);

    auto *menu = new QMenu(parent);
    const QList<QAction *> entries = container->createSwitchLayoutActions(parent);
    for (QAction *entry : entries) {
        if (entry->data() == QVariant(QStringLiteral("switch_back"))) {
            m_backAction = entry;
            entry->setEnabled(false);
        }
        menu->addAction(entry);
    }
    menu->addSeparator();
    menu->addAction(container->getMirrorLayoutAction());

    // value(0) gives null for an empty list; the menu then starts without a default.
    m_currentAction = entries.value(0);
    if (m_currentAction)
        m_currentLayoutText = m_currentAction->text();
    menu->setDefaultAction(m_currentAction);
    setMenu(menu);
    updateToolTip();

    connect(container, &ZrDockContainer::defaultLayoutChanged, this,
            &ZrSwitchLayoutAction::updateDefaultAction);
    connect(container, &ZrDockContainer::layoutChanged, this,
            &ZrSwitchLayoutAction::setActiveLayout);
    connect(container, &ZrDockContainer::dockGroupAttached, this,
            &ZrSwitchLayoutAction::attachDockGroup);
    connect(container, &ZrDockContainer::dockGroupDetached, this,
            &ZrSwitchLayoutAction::detachDockGroup);
    connect(this, &QAction::triggered, this, &ZrSwitchLayoutAction::triggerDefaultAction);
}

ZrSwitchLayoutAction::~ZrSwitchLayoutAction() = default;

QAction *ZrSwitchLayoutAction::entryForLayout(const QString &layout) const
{
    if (!menu())
        return nullptr;
    const QVariant key(layout);
    for (QAction *entry : menu()->actions()) {
        if (entry->data() == key)
            return entry;
    }
    return nullptr;
}

void ZrSwitchLayoutAction::updateToolTip()
{
    QAction *defaultAction = menu() ? menu()->defaultAction() : nullptr;
    QString tip = m_toolTipTemplate;
    tip.replace(QLatin1String("%1"), defaultAction ? defaultAction->text() : QString());
    setToolTip(tip);
}

void ZrSwitchLayoutAction::triggerDefaultAction(bool)
{
    // trigger() does nothing on a disabled entry, so the effect of a click depends on the enabling
    // done in the other slots.
    if (menu() && menu()->defaultAction())
        menu()->defaultAction()->trigger();
}

void ZrSwitchLayoutAction::updateDefaultAction(const QString &layout)
{
    if (!menu())
        return;
    if (QAction *entry = entryForLayout(layout)) {
        menu()->setDefaultAction(entry);
        updateToolTip();
    }
}

void ZrSwitchLayoutAction::setActiveLayout(const QString &layout)
{
    // The active layout's entry is disabled so that it cannot be chosen again, and the previous
    // one is released first. For an unknown name no entry is disabled and m_currentAction keeps
    // the old one.
    if (m_currentAction)
        m_currentAction->setEnabled(true);
    m_currentLayoutText = layout;
    if (QAction *entry = entryForLayout(layout)) {
        entry->setEnabled(false);
        m_currentAction = entry;
        updateToolTip();
    }
}

void ZrSwitchLayoutAction::filterlayouts(bool) { }

void ZrSwitchLayoutAction::attachDockGroup()
{
    if (!m_backAction || !menu())
        return;
    menu()->setDefaultAction(m_backAction);
    m_backAction->setEnabled(true);
    updateToolTip();
}

void ZrSwitchLayoutAction::detachDockGroup()
{
    if (!menu())
        return;
    // setActiveLayout may have disabled it, and as the default it has to be enabled for a click to
    // work.
    if (m_currentAction)
        m_currentAction->setEnabled(true);
    menu()->setDefaultAction(m_currentAction);
    if (m_backAction)
        m_backAction->setEnabled(false);
    updateToolTip();
}
