#pragma once

#include "ZrBaseExport.h"
#include "ZrString.h"
#include "ZrUserAndGroup.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class ZrSqlDatabase;
class ZrSqlEvents;

namespace ZrUserAndGroup {

class ZrGroup;

// One user: its sys_users row, the groups it belongs to (links), its base colours and password
// hash. Reloads itself when the database announces a change of its memberships. Links are
// owned; copies copy them deeply and do not listen to events.
class ZRBASE_EXPORT ZrUser : public QObject
{
    Q_OBJECT

public:
    // A null database means the application's data connection.
    explicit ZrUser(int id, ZrSqlDatabase *database = nullptr);
    // An empty slot (the user cache): the data connection, id 0, no listener.
    ZrUser();
    ZrUser(const ZrUser &other);
    ZrUser &operator=(const ZrUser &other);
    ~ZrUser() override;

    bool operator==(const ZrUser &other) const;
    bool operator!=(const ZrUser &other) const { return !(*this == other); }

    int id() const { return m_id; }
    int getGroupId() const { return m_groupId; }
    bool isActive() const { return m_active; }
    QString name() const { return m_name; }
    QString userSign() const { return m_userSign; }
    QString password() const { return m_password; }
    int employeeId() const { return m_employeeId; }
    QDateTime creationDate() const { return m_creationDate; }
    ZrItemState state() const { return m_state; }
    ZrItemState linkState() const { return m_linkState; }
    ZrInfoType infoType() const { return m_infoType; }
    int refIndex() const { return m_refIndex; }
    int visibleLinkCount() const { return m_visibleLinkCount; }
    int linkCount() const { return m_links.count(); }
    QList<QColor> baseColors() const { return m_baseColors; }
    // Black outside the list.
    QColor baseColor(int index) const;
    ZrGroup *linkItem(int position);
    const ZrGroup *constLinkItem(int position) const;
    const ZrGroup *constGroupItemByVisibleIndex(int visibleIndex) const;
    int refFromIndex(int visibleIndex) const;
    // The user's own group loaded with its members; the caller owns it. Null without a database.
    ZrGroup *getGroup() const;
    ZrSqlDatabase *database() const { return m_database; }

    void setId(int id, ZrItemState state);
    void setActive(bool active, ZrItemState state);
    void setName(const QString &name, ZrItemState state);
    void setUserSign(const QString &sign, ZrItemState state);
    void setEmployeeId(int employeeId, ZrItemState state);
    void setState(ZrItemState state);
    void setRefIndex(int refIndex) { m_refIndex = refIndex; }

    void modifiedItem(ZrItemState state);
    void modifiedLinks(ZrItemState state);

    bool addGroupItem(ZrGroup *group, ZrItemState state);
    bool addGroupItems(const QList<ZrGroup *> &groups);
    bool removeByIndex(int position);
    bool removeLinkById(int groupId);
    bool removeLinkByVisibleIndex(int visibleIndex);
    bool removeAllLinks();
    static int indexById(const QList<ZrGroup *> &list, int groupId);
    static int indexByLinkName(const QList<ZrGroup *> &list, const QString &name);
    void synchronizeLinksWithIds(const QList<int> &groupIds);
    void sortListByName();
    QList<int> detectRefs();
    void setRefs(const QList<int> &refs);
    void restructureRefs();

    // Without a database these log an error; the save answers false.
    void loadFromDatabase(ZrInfoType type);
    // False when a statement failed (shown to the user) or there is no database; nothing of the
    // failed step is stored and a new user stays new (id -1, plain password).
    bool saveToDatabase(ZrInfoType type);
    // False, changing nothing, for a new password that ZrCanHashPassword refuses.
    bool setPassword(const QString &newPassword, const QString &oldPassword, ZrPasswordState state);
    bool isUserSignUnique(const QString &sign, bool isNew) const;

    // 0 when no user has the sign (compared case-insensitively).
    static int idFromSign(ZrSqlDatabase &database, const ZrString &sign);
    static ZrString signFromId(ZrSqlDatabase &database, int id);
    static void transferRights(ZrSqlDatabase &database, int sourceId, const QList<int> &targetIds);
    static void transferSettings(ZrSqlDatabase &database, int sourceId, const QList<int> &targetIds);

signals:
    void modified();
    void modifiedLink();

public slots:
    void reloadData(QString aEventName);

private:
    template <typename T>
    void setMember(T &field, const T &value, ZrItemState state)
    {
        if (field == value)
            return;
        field = value;
        modifiedItem(state);
    }

    void assign(const ZrUser &other);
    void loadDataFromDatabase();
    void loadLinksFromsId();
    void loadBaseColors();
    bool saveDataToDatabase();
    bool saveLinksFromId();
    void copyAdminColors(int userId);
    void registerUserEvent();
    void registerBaseLinkEvent();

    ZrSqlDatabase *m_database;
    ZrSqlEvents *m_events = nullptr;
    ZrInfoType m_infoType = InfoAll;
    int m_id = 0;
    int m_groupId = 0;
    bool m_active = true;
    QString m_name;
    QDateTime m_creationDate;
    ZrItemState m_state = ItemUnchanged;
    ZrItemState m_linkState = ItemUnchanged;
    QList<ZrGroup *> m_links;
    int m_refIndex = -1;
    int m_visibleLinkCount = -1;
    QString m_userSign;
    QString m_password;
    int m_employeeId = -1;
    QList<QColor> m_baseColors;
};

// The process-wide copy of a user (row only) for grid cells; loaded on first use, never refreshed.
ZRBASE_EXPORT ZrUser &cachedUser(int id);

} // namespace ZrUserAndGroup
