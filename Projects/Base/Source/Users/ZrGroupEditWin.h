/*
 * Declares a list model over the links of a group and the window that edits the group with it. The
 * window holds the record by value and the model refers to it, so the model must not outlive the
 * window. Callers pass a group id, may lock the window with setReadOnly(), and can reach the
 * record and the widgets through the accessors.
 */
#pragma once

#include "ZrAbstractListModel.h"
#include "ZrBaseExport.h"
#include "ZrGroup.h"
#include "ZrWindow.h"

#include <QSet>

class ZrAction;
class ZrCheckBox;
class ZrLineEdit;
class ZrListView;
class ZrSqlDatabase;
class ZrToolButton;

// The visible links of a group record as list rows; inactive ones are grey.
class ZRBASE_EXPORT ZrGroupEditUserList : public ZrAbstractListModel
{
    Q_OBJECT

public:
    ZrGroupEditUserList(ZrUserAndGroup::ZrGroup &group, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QVariant data(const QModelIndex &index, int role) override;
    using ZrAbstractListModel::data;

public slots:
    void resetModel();

private:
    ZrUserAndGroup::ZrGroup &m_group;
};

// Edits or creates one group: active flag, name, description and members.
class ZRBASE_EXPORT ZrGroupEditWin : public ZrWindow
{
    Q_OBJECT

public:
    ZrGroupEditWin(ZrSqlDatabase &database, int groupId, ZrUserAndGroup::ZrEditType editType,
                   QWidget *parent, Qt::WindowFlags flags = {});
    ~ZrGroupEditWin() override;

    // Read-only also locks the fields and stores nothing on OK.
    void setReadOnly(bool readOnly);
    // Sets the links without opening the selection window, which addUsers() does first.
    void compareUserLists(const QSet<int> &ids);
    // This is the record being edited; name, description and active flag typed by the user reach
    // it only in save().
    ZrUserAndGroup::ZrGroup &group() { return m_group; }
    ZrLineEdit &nameEdit() const { return *m_name; }
    ZrLineEdit &descriptionEdit() const { return *m_description; }
    ZrCheckBox &activeBox() const { return *m_active; }
    ZrListView &memberView() const { return *m_members; }
    ZrAction &editAction() const { return *m_editAction; }
    ZrAction &removeAction() const { return *m_removeAction; }

public slots:
    void setModified();
    // True only when the record was stored and the window accepted.
    bool save();
    bool queryClose();
    void removeSelectedGroup();
    void addUsers();
    bool checkContent(ZrUserAndGroup::ZrEditType aType);
    void checkRemoveGroupEnabled(QModelIndex aCurrent, QModelIndex aPrevious);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void retranslateUi() override;

private:
    void loadData();

    // Chooses the window title only.
    ZrUserAndGroup::ZrEditType m_editType;
    ZrSqlDatabase &m_database;
    ZrUserAndGroup::ZrGroup m_group;
    // Created on the first show and owned by the window without a QObject parent.
    ZrGroupEditUserList *m_model = nullptr;
    // True while there are no edits to lose; setModified() clears it, and save() sets it just
    // before closing.
    bool m_closeAllowed = true;
    bool m_readOnly = false;
    ZrCheckBox *m_active = nullptr;
    ZrLineEdit *m_name = nullptr;
    ZrLineEdit *m_description = nullptr;
    ZrListView *m_members = nullptr;
    ZrAction *m_editAction = nullptr;
    ZrAction *m_removeAction = nullptr;
    ZrToolButton *m_editButton = nullptr;
    ZrToolButton *m_removeButton = nullptr;
    class ZrLabel *m_nameLabel = nullptr;
    class ZrLabel *m_descriptionLabel = nullptr;
    class ZrGroupBox *m_membersBox = nullptr;
};
