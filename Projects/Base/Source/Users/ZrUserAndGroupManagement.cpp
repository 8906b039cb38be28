/*
 * Builds the user administration as a two-tab widget and wraps it for a host's window. A host's
 * call enters through ZrUserManagementWin, which asks for the page each time and passes the call
 * to ZrUserAndGroupManagement; that hands it on to the users page, the groups page or the tabs.
 * Calls that run through hostCall show a database error and answer 0 instead of throwing.
 */
#include "ZrUserAndGroupManagement.h"

#include "ZrBaseUtils.h"
#include "ZrClassInfo.h"
#include "ZrGroupManagement.h"
#include "ZrIcon.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"
#include "ZrTabWidget.h"
#include "ZrUserManagement.h"

#include <QApplication>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Used in the constructor's initializer list, so a missing connection ends construction before a
// page is built on it.
ZrSqlDatabase &dataConnection()
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        throw ZrSqlException(QStringLiteral("No data connection"));
    return *database;
}

// Widgets need the Qt application object and its thread, the pages the data connection; a host
// gets null otherwise.
ZrObject *createUserManagementWin()
{
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread() || !GetDatabaseData())
        return nullptr;
    // Passes through the interface pointer because ZrUserManagementWinCreate casts the ZrObject
    // back to that same type.
    return static_cast<ZrIUserManagementWin *>(new ZrUserManagementWin);
}

// A database error must not reach the host: it is shown and the call answers 0.
template <typename Call>
int hostCall(ZrUserAndGroupManagement *page, Call call)
{
    if (!page)
        return 0;
    try {
        return call(*page);
    } catch (const ZrSqlException &error) {
        ShowSqlException(page, error);
        return 0;
    }
}

ZrClassInfo s_userManagementWinDesc("ZrUserManagementWin", createUserManagementWin);

} // namespace

// Members are initialized in the order the header declares them, so m_database is set before both
// pages dereference it.
ZrUserAndGroupManagement::ZrUserAndGroupManagement(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_database(&dataConnection())
    , m_layout(new QVBoxLayout)
    , m_tabs(new ZrTabWidget(this))
    , m_users(std::make_unique<ZrUserManagement>(*m_database, nullptr))
    , m_groups(std::make_unique<ZrGroupManagement>(*m_database, nullptr))
{
    // The order of these two calls fixes the tab numbers, users 0 and groups 1, on which
    // currentObjectId and retranslateUi rely. The texts stay empty until retranslateUi sets them.
    m_tabs->addTab(m_users.get(), static_cast<QIcon>(ZrIcon::FromStock(QStringLiteral("user_green"), 16)), QString());
    m_tabs->addTab(m_groups.get(), static_cast<QIcon>(ZrIcon::FromStock(QStringLiteral("group"), 16)), QString());
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_tabs);
    setLayout(m_layout);
    retranslateUi();
}

// Defined here, where both page types are complete, as unique_ptr needs. The pages go as members,
// before the QWidget base deletes its remaining children, so neither is deleted twice.
ZrUserAndGroupManagement::~ZrUserAndGroupManagement() = default;

int ZrUserAndGroupManagement::addUser()
{
    return m_users->addUser();
}

bool ZrUserAndGroupManagement::copyUserPermissions()
{
    return m_users->copyUserPermissions();
}

bool ZrUserAndGroupManagement::copyUserSettings()
{
    return m_users->copyUserSettings();
}

// Only tab 1 asks the groups page; every other index asks the users page, even -1 for no current
// tab.
int ZrUserAndGroupManagement::currentObjectId()
{
    return m_tabs->currentIndex() == 1 ? m_groups->currentGroupId() : m_users->currentUserId();
}

int ZrUserAndGroupManagement::currentTabIndex() const
{
    return m_tabs->currentIndex();
}

void ZrUserAndGroupManagement::setCurrentTabIndex(int index)
{
    m_tabs->setCurrentIndex(index);
}

void ZrUserAndGroupManagement::setEditEnabled(bool enabled)
{
    m_groups->setEditEnable(enabled);
    m_users->setEditEnable(enabled);
}

void ZrUserAndGroupManagement::setNewEnabled(bool enabled)
{
    m_groups->setNewEnable(enabled);
    m_users->setNewEnable(enabled);
}

void ZrUserAndGroupManagement::setReadOnly(bool readOnly)
{
    m_groups->setReadOnly(readOnly);
    m_users->setReadOnly(readOnly);
}

void ZrUserAndGroupManagement::retranslateUi()
{
    m_tabs->setTabText(0, tr("&Users"));
    m_tabs->setTabText(1, tr("&Groups"));
}

// The page's constructor throws without a data connection, which createUserManagementWin rules out
// by testing for one first.
ZrUserManagementWin::ZrUserManagementWin()
    : ZrWin32WidgetHost(new ZrUserAndGroupManagement(nullptr))
{
}

ZrUserManagementWin::~ZrUserManagementWin() = default;

// The static cast relies on the base still holding the widget that the constructor gave it.
ZrUserAndGroupManagement *ZrUserManagementWin::page() const
{
    return static_cast<ZrUserAndGroupManagement *>(widget());
}

// -1 tells a page that is gone from the users tab, which is 0.
int ZrUserManagementWin::currentTabIndex()
{
    return page() ? page()->currentTabIndex() : -1;
}

void ZrUserManagementWin::setCurrentTabIndex(int index)
{
    if (page())
        page()->setCurrentTabIndex(index);
}

int ZrUserManagementWin::currentObjectId()
{
    return page() ? page()->currentObjectId() : -1;
}

void ZrUserManagementWin::setEditEnabled(int enabled)
{
    if (page())
        page()->setEditEnabled(enabled != 0);
}

void ZrUserManagementWin::setNewEnabled(int enabled)
{
    if (page())
        page()->setNewEnabled(enabled != 0);
}

void ZrUserManagementWin::setReadOnly(int readOnly)
{
    if (page())
        page()->setReadOnly(readOnly != 0);
}

// A 0 has three possible sources: no page, a database error already shown, or a false from the
// users page.
int ZrUserManagementWin::copyUserPermissions()
{
    return hostCall(page(), [](ZrUserAndGroupManagement &page) { return page.copyUserPermissions() ? 1 : 0; });
}

int ZrUserManagementWin::copyUserSettings()
{
    return hostCall(page(), [](ZrUserAndGroupManagement &page) { return page.copyUserSettings() ? 1 : 0; });
}

int ZrUserManagementWin::addUser()
{
    return hostCall(page(), [](ZrUserAndGroupManagement &page) { return page.addUser(); });
}

ZrIUserManagementWin *ZrUserManagementWinCreate()
{
    return static_cast<ZrIUserManagementWin *>(s_userManagementWinDesc.create());
}
