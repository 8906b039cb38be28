#pragma once

#include "ZrBaseExport.h"
#include "ZrIWinWidget.h"
#include "ZrWin32WidgetHost.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;
class ZrGroupManagement;
class ZrSqlDatabase;
class ZrTabWidget;
class ZrUserManagement;

// The user administration: the users page and the groups page on two tabs, over the data
// connection.
class ZRBASE_EXPORT ZrUserAndGroupManagement : public QWidget
{
    Q_OBJECT

public:
    // Throws ZrSqlException without a data connection.
    explicit ZrUserAndGroupManagement(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrUserAndGroupManagement() override;

    int addUser();
    bool copyUserPermissions();
    bool copyUserSettings();
    // The current group on the groups tab, else the current user (-1 for none).
    int currentObjectId();
    // 0 users, 1 groups.
    int currentTabIndex() const;
    void setCurrentTabIndex(int index);
    // Each reaches the groups page first, then the users page.
    void setEditEnabled(bool enabled);
    void setNewEnabled(bool enabled);
    void setReadOnly(bool readOnly);
    virtual void retranslateUi();

    ZrTabWidget &tabs() const { return *m_tabs; }
    ZrUserManagement &userPage() const { return *m_users; }
    ZrGroupManagement &groupPage() const { return *m_groups; }

private:
    ZrSqlDatabase *m_database;
    QVBoxLayout *m_layout;
    ZrTabWidget *m_tabs;
    // Destroyed in reverse order: the groups page first.
    std::unique_ptr<ZrUserManagement> m_users;
    std::unique_ptr<ZrGroupManagement> m_groups;
};

// The user administration as a host sees it inside one of its windows; the slots keep this
// order after those of ZrIWinWidget. Ints stand for booleans (1 true).
class ZRBASE_EXPORT ZrIUserManagementWin : public ZrIWinWidget
{
public:
    virtual int currentTabIndex() = 0;
    virtual void setCurrentTabIndex(int index) = 0;
    virtual int currentObjectId() = 0;
    virtual void setEditEnabled(int enabled) = 0;
    virtual void setNewEnabled(int enabled) = 0;
    virtual void setReadOnly(int readOnly) = 0;
    virtual int copyUserPermissions() = 0;
    virtual int copyUserSettings() = 0;
    virtual int addUser() = 0;
};

// The user administration hosted in a host's window; the host releases it with deleteObject.
class ZRBASE_EXPORT ZrUserManagementWin : public ZrWin32WidgetHost<ZrIUserManagementWin>
{
public:
    ZrUserManagementWin();
    ~ZrUserManagementWin() override;

    int currentTabIndex() override;
    void setCurrentTabIndex(int index) override;
    int currentObjectId() override;
    void setEditEnabled(int enabled) override;
    void setNewEnabled(int enabled) override;
    void setReadOnly(int readOnly) override;
    int copyUserPermissions() override;
    int copyUserSettings() override;
    int addUser() override;

    // Null once the host's window has taken the page down with it.
    ZrUserAndGroupManagement *page() const;
};

// A new container through the class registration "ZrUserManagementWin", as its interface; null
// without the Qt application object, off its thread or without a data connection.
extern "C" ZRBASE_EXPORT ZrIUserManagementWin *ZrUserManagementWinCreate();
