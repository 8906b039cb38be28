/*
 * Shows the group grid and offers adding and editing through buttons, a context menu and
 * shortcuts. Buttons and menu share the same two actions, so texts, enabled state and triggering
 * are set once per action. Double click and Return in the grid call groupEdit directly and bypass
 * the Edit action, so groupEdit has to test the flags itself. An accepted new group emits
 * dataChanged, which reloads the list, while an accepted edit only invalidates the current row.
 */
#include "ZrGroupManagement.h"

#include "ZrAction.h"
#include "ZrGroupEditWin.h"
#include "ZrIcon.h"
#include "ZrMenu.h"
#include "ZrToolButton.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <memory>

using namespace ZrUserAndGroup;

ZrGroupManagement::ZrGroupManagement(ZrSqlDatabase &database, ZrWidget *parent)
    : ZrWidget(parent)
    , m_database(database)
    , m_grid(database, {}, ZrGroupGrid::ManagementList, QAbstractItemView::SingleSelection, this,
             false, 0, true)
    , m_menu(new ZrMenu(this))
    , m_add(new ZrAction(this))
    , m_edit(new ZrAction(this))
    , m_addButton(new ZrToolButton(this))
    , m_editButton(new ZrToolButton(this))
{
    m_add->setIcon(static_cast<QIcon>(ZrIcon::FromStock(QStringLiteral("record_add"), 16)));
    m_add->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Plus));
    m_edit->setIcon(static_cast<QIcon>(ZrIcon::FromStock(QStringLiteral("record_edit"), 16)));
    m_edit->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_E));
    m_menu->addAction(m_add);
    m_menu->addAction(m_edit);
    m_addButton->setAutoRaise(true);
    m_addButton->setDefaultAction(m_add);
    m_editButton->setAutoRaise(true);
    m_editButton->setDefaultAction(m_edit);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_editButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    // The grid is a member held by value, so it is destroyed before the base class deletes its
    // child widgets and is no longer among them by then. Do not delete it or hand its ownership
    // elsewhere.
    layout->addWidget(&m_grid);
    layout->addLayout(buttons);

    connect(this, &ZrGroupManagement::dataChanged, &m_grid, &ZrDataList::reloadData);
    connect(m_add, &QAction::triggered, this, &ZrGroupManagement::addNewGroup);
    connect(m_edit, &QAction::triggered, this, &ZrGroupManagement::groupEdit);
    connect(&m_grid, &ZrDataList::mouseContextMenueEvent, this, &ZrGroupManagement::showMenu);
    connect(&m_grid, &ZrDataList::mouseDblClickEvent, this, &ZrGroupManagement::groupEdit);
    connect(&m_grid, &ZrDataList::returnPressed, this, &ZrGroupManagement::groupEdit);
    // The action texts and tool tips are set only in retranslateUi, so without this call buttons
    // and menu entries would start without them.
    retranslateUi();
}

void ZrGroupManagement::setEditEnable(bool enable)
{
    m_editEnabled = enable;
    m_edit->setEnabled(enable);
}

// Disabling the action covers its button, menu entry and shortcut at once.
void ZrGroupManagement::setNewEnable(bool enable)
{
    m_add->setEnabled(enable);
}

void ZrGroupManagement::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_add->setEnabled(!readOnly);
    m_edit->setEnabled(!readOnly);
}

void ZrGroupManagement::addNewGroup()
{
    if (m_readOnly)
        return;
    // The window gets no parent object, so the unique_ptr alone owns it and frees it when the
    // method returns.
    auto window = std::make_unique<ZrGroupEditWin>(m_database, -1, EditNew, nullptr);
    if (window->execModal(this, ZrBaseWindow::wpParentCenter))
        emit dataChanged();
}

void ZrGroupManagement::groupEdit()
{
    if (!m_editEnabled || m_readOnly)
        return;
    const int id = m_grid.currentGroupId();
    if (id == -1) {
        QMessageBox::information(this, tr("User management"), tr("You must first select a group."),
                                 QMessageBox::Ok);
        return;
    }
    auto window = std::make_unique<ZrGroupEditWin>(m_database, id, EditExisting, nullptr);
    if (window->execModal(this, ZrBaseWindow::wpParentCenter))
        m_grid.invalidateCurrentRow();
}

void ZrGroupManagement::showMenu(QMouseEvent *aMouseEvent)
{
    if (!aMouseEvent)
        return;
    // groupEdit works on the current row, so the row under the pointer must become current before
    // the menu opens; otherwise Edit would open the group that was current before the click.
    m_grid.setCurrentIndexByPoint(aMouseEvent->pos());
    m_menu->popup(aMouseEvent->globalPos());
}

void ZrGroupManagement::retranslateUi()
{
    ZrWidget::retranslateUi();
    m_add->setText(tr("&Add"));
    m_add->setToolTip(tr("Add new group"));
    m_edit->setText(tr("&Edit"));
    m_edit->setToolTip(tr("Edit current group"));
}
