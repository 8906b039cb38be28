#pragma once

#include "ZrBaseExport.h"
#include "ZrGroupGrid.h"
#include "ZrWidget.h"

class QMouseEvent;
class ZrAction;
class ZrMenu;
class ZrToolButton;

// The groups page of the user administration: every group with add and edit.
class ZRBASE_EXPORT ZrGroupManagement : public ZrWidget
{
    Q_OBJECT

public:
    ZrGroupManagement(ZrSqlDatabase &database, ZrWidget *parent);

    int currentGroupId() { return m_grid.currentGroupId(); }
    void setEditEnable(bool enable);
    void setNewEnable(bool enable);
    // Read-only also keeps double click and Return from opening a group.
    void setReadOnly(bool readOnly);
    void retranslateUi() override;
    ZrGroupGrid &grid() { return m_grid; }
    ZrAction &addAction() const { return *m_add; }
    ZrAction &editAction() const { return *m_edit; }

signals:
    void dataChanged();

public slots:
    void addNewGroup();
    void groupEdit();
    void showMenu(QMouseEvent *aMouseEvent);

private:
    ZrSqlDatabase &m_database;
    ZrGroupGrid m_grid;
    ZrMenu *m_menu;
    ZrAction *m_add;
    ZrAction *m_edit;
    ZrToolButton *m_addButton;
    ZrToolButton *m_editButton;
    bool m_editEnabled = true;
    bool m_readOnly = false;
};
