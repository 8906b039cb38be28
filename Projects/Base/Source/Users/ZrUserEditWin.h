/*
 * Declares a form for one user record and the list model that shows the record's group links. The
 * window holds the record as a plain member, while ZrUserEditGroupList works on a reference to a
 * record and so needs no copying back. ZrUserManagement creates the window with an id and an edit
 * type, runs it modally and, once it is accepted, reads the new id from the same object.
 */
#pragma once

#include "ZrAbstractListModel.h"
#include "ZrBaseExport.h"
#include "ZrUser.h"
#include "ZrWindow.h"

#include <QSet>

class ZrAction;
class ZrCheckBox;
class ZrComboBox;
class ZrGroupBox;
class ZrLabel;
class ZrLineEdit;
class ZrListView;
class ZrSqlDatabase;
class ZrToolButton;

// The visible group links of a user record as list rows; inactive groups are grey.
class ZRBASE_EXPORT ZrUserEditGroupList : public ZrAbstractListModel
{
    Q_OBJECT

public:
    // The user is held by reference, so it must outlive this model. Views do not notice links
    // changed directly on the user until the model reports it, for which resetModel() is the
    // public way.
    ZrUserEditGroupList(ZrUserAndGroup::ZrUser &user, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QVariant data(const QModelIndex &index, int role) override;
    using ZrAbstractListModel::data;

public slots:
    void resetModel();

private:
    ZrUserAndGroup::ZrUser &m_user;
};

// Edits or creates one user: active flag, sign, name, password, employee and group links.
class ZRBASE_EXPORT ZrUserEditWin : public ZrWindow
{
    Q_OBJECT

public:
    // ZrUserManagement passes -1 with EditNew for a user that does not exist yet, and the id of
    // the current row with EditExisting.
    ZrUserEditWin(ZrSqlDatabase &database, int userId, ZrUserAndGroup::ZrEditType editType,
                  QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrUserEditWin() override;

    // ZrUserManagement::addUser() reads this after the dialog was accepted and returns it as the
    // new user's id.
    int id() const { return m_user.id(); }
    // Read-only locks everything but the password fields; saving then stores only a password change.
    void setReadOnly(bool readOnly);
    void accept() override;
    void compareGroupLists(const QSet<int> &ids);

    // Gives write access to the window's own record; the reference is valid only while the window
    // lives.
    ZrUserAndGroup::ZrUser &user() { return m_user; }
    int passwordCompare() const { return m_passwordCompare; }
    // This and the following accessors dereference their pointer unchecked. The pointers start as
    // null, so the widgets must exist before a call.
    ZrCheckBox &activeBox() const { return *m_active; }
    ZrLineEdit &signEdit() const { return *m_sign; }
    ZrLineEdit &nameEdit() const { return *m_name; }
    ZrLineEdit &oldPasswordEdit() const { return *m_oldPassword; }
    ZrLineEdit &newPasswordEdit() const { return *m_newPassword; }
    ZrLineEdit &retryEdit() const { return *m_retry; }
    ZrComboBox &employeeBox() const { return *m_employee; }
    ZrListView &groupView() const { return *m_groups; }
    ZrAction &editAction() const { return *m_editAction; }
    ZrAction &removeAction() const { return *m_removeAction; }

public slots:
    bool save();
    void setModified();
    bool queryClose();
    void compareNewPassword();
    bool checkPassword();
    bool checkContent(ZrUserAndGroup::ZrEditType aType);
    void removeSelectedGroup();
    void addGroups();
    void checkRemoveGroupEnabled(QModelIndex aCurrent, QModelIndex aPrevious);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void retranslateUi() override;

private:
    void loadEmployee();
    void loadUserData();
    void makeUserDirectory();

    // Kept as a reference: the database must outlive the window.
    ZrSqlDatabase &m_database;
    ZrUserAndGroup::ZrEditType m_editType;
    ZrUserAndGroup::ZrUser m_user;
    int m_passwordCompare = 0;
    ZrUserEditGroupList *m_groupModel = nullptr;
    bool m_closeAllowed = true;
    bool m_readOnly = false;

    ZrCheckBox *m_active = nullptr;
    ZrLabel *m_signLabel = nullptr;
    ZrLineEdit *m_sign = nullptr;
    ZrLabel *m_nameLabel = nullptr;
    ZrLineEdit *m_name = nullptr;
    ZrLabel *m_oldPasswordLabel = nullptr;
    ZrLineEdit *m_oldPassword = nullptr;
    ZrLabel *m_newPasswordLabel = nullptr;
    ZrLineEdit *m_newPassword = nullptr;
    ZrLabel *m_retryLabel = nullptr;
    ZrLineEdit *m_retry = nullptr;
    ZrLabel *m_employeeLabel = nullptr;
    ZrComboBox *m_employee = nullptr;
    ZrGroupBox *m_groupBox = nullptr;
    ZrListView *m_groups = nullptr;
    ZrAction *m_editAction = nullptr;
    ZrAction *m_removeAction = nullptr;
    ZrToolButton *m_editButton = nullptr;
    ZrToolButton *m_removeButton = nullptr;
};
