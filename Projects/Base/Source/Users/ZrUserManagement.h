#pragma once

#include "ZrBaseExport.h"
#include "ZrDataList.h"
#include "ZrLineEdit.h"
#include "ZrSqlUserFilter.h"
#include "ZrWidget.h"

#include <QSharedPointer>

class QMouseEvent;
class ZrAction;
class ZrMenu;
class ZrToolButton;
// The picker's user entry, not the user record ZrUserAndGroup::ZrUser.
class ZrUser;

// All users as a data list: active flag, name, sign, employee and the user's groups, which are
// read once per row when the cell is first asked for. The logged-in user's row is green.
class ZRBASE_EXPORT ZrUserGrid : public ZrDataList
{
    Q_OBJECT

public:
    ZrUserGrid(ZrSqlDatabase &database, ZrWidget *parent);
    ~ZrUserGrid() override;

    // -1 without a current row.
    int currentUserId();
    // Empty without a current row.
    QString currentUserName();

    bool data(QVariant &value, const QModelIndex &index, int role) override;
    bool headerData(QVariant &value, int section, Qt::Orientation orientation, int role) const override;
    int columnCount(const QModelIndex &parent) const override;
    void retranslateUi() override;

signals:
    void currentIndexChanged(int aUserId);

protected slots:
    void setColumnWidth() override;

private slots:
    void emitIndexChanged(const QModelIndex &aIndex);

private:
    QString idField() const { return QStringLiteral("u.id"); }
    QString nameField() const { return QStringLiteral("u.name"); }
    bool groupsData(QVariant &value, const QModelIndex &index, int role);

    ZrSqlUserFilter m_filter;
};

// A read-only field that shows a user chosen in the user picker as "name (sign)".
class ZRBASE_EXPORT ZrUserLineEdit : public ZrLineEdit
{
    Q_OBJECT

public:
    explicit ZrUserLineEdit(QWidget *parent = nullptr);

public slots:
    void setUser(QSharedPointer<ZrUser> user);
};

// The users page of the user administration: every user with add and edit, the transfer of one
// user's rights or settings to other users and the reset of a password. Read-only mode lets the
// logged-in user edit only his own account and refuses adding and transfers.
class ZRBASE_EXPORT ZrUserManagement : public ZrWidget
{
    Q_OBJECT

public:
    enum CopyType { CopyPermissions = 0, CopySettings = 1 };

    ZrUserManagement(ZrSqlDatabase &database, QWidget *parent);

    // The new user's id; 0 when cancelled or read-only.
    int addUser();
    int currentUserId() { return m_grid.currentUserId(); }
    void setEditEnable(bool enable);
    void setNewEnable(bool enable);
    void setReadOnly(bool readOnly);
    void retranslateUi() override;

    ZrUserGrid &grid() { return m_grid; }
    ZrAction &addAction() const { return *m_add; }
    ZrAction &editAction() const { return *m_edit; }
    ZrAction &resetAction() const { return *m_reset; }

signals:
    void dataChanged();

public slots:
    bool copyUserPermissions();
    bool copyUserSettings();

private slots:
    void addNewUser();
    void userEdit();
    void enableEdit(int aUserId);
    void resetPasword();
    void showMenu(QMouseEvent *aMouseEvent);

private:
    bool copy(CopyType type);

    ZrSqlDatabase &m_database;
    ZrUserGrid m_grid;
    ZrMenu *m_menu;
    ZrAction *m_add;
    ZrAction *m_edit;
    ZrAction *m_reset;
    ZrToolButton *m_addButton;
    ZrToolButton *m_editButton;
    ZrToolButton *m_resetButton;
    bool m_editEnabled = true;
    bool m_readOnly = false;
};
