/*
 * Gives a QHeaderView a context menu that is built anew for each request, with one checkable entry
 * per model column. The factory-settings entry only emits applyDefaultActivated, whereas a column
 * entry changes its section at once and then emits columnShown, for hiding as well as showing. The
 * header is held by a QPointer, so the slots do nothing once it is gone.
 */
#include "ZrHeaderViewContextMenuExtension.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>

ZrHeaderViewContextMenuExtension::ZrHeaderViewContextMenuExtension(QHeaderView *header, QObject *parent)
    : QObject(parent)
    , m_header(header)
{
    if (!header)
        return;
    // Without this policy the header does not emit customContextMenuRequested.
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, &ZrHeaderViewContextMenuExtension::showContextMenu);
}

ZrHeaderViewContextMenuExtension::~ZrHeaderViewContextMenuExtension() = default;

void ZrHeaderViewContextMenuExtension::showContextMenu(QPoint point)
{
    if (!m_header)
        return;
    QMenu menu;
    QAction *restore = menu.addAction(tr("&Restore factory settings"));
    connect(restore, &QAction::triggered, this, &ZrHeaderViewContextMenuExtension::applyDefaultActivated);
    menu.addSeparator();
    if (QAbstractItemModel *model = m_header->model()) {
        for (int i = 0; i < model->columnCount(m_header->rootIndex()); ++i) {
            QAction *action = menu.addAction(model->headerData(i, m_header->orientation(), Qt::DisplayRole).toString());
            action->setCheckable(true);
            action->setChecked(!m_header->isSectionHidden(i));
            action->setData(i);
            connect(action, &QAction::triggered, this, &ZrHeaderViewContextMenuExtension::toggleColumnVisibilityByAction);
        }
    }
    // exec blocks until the menu closes, so the menu and its actions can live on the stack.
    menu.exec(m_header->mapToGlobal(point));
}

void ZrHeaderViewContextMenuExtension::toggleColumnVisibilityByAction(bool visible)
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !m_header)
        return;
    const int logicalIndex = action->data().toInt();
    m_header->setSectionHidden(logicalIndex, !visible);
    // A section shown with size 0 would still be invisible, so it gets the default size.
    if (visible && m_header->sectionSize(logicalIndex) <= 0)
        m_header->resizeSection(logicalIndex, m_header->defaultSectionSize());
    emit columnShown(logicalIndex);
}
