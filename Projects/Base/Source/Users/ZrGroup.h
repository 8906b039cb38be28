#pragma once

#include "ZrBaseExport.h"
#include "ZrUserAndGroup.h"

#include <QList>
#include <QObject>
#include <QString>

class ZrSqlDatabase;

namespace ZrUserAndGroup {

class ZrUser;

// One user group: its sys_usergroups row and its child links (rows of sys_usergroups_hierarchie
// with the group as parent). Also the link object inside user and group records. Links are
// owned; copies copy them deeply.
class ZRBASE_EXPORT ZrGroup : public QObject
{
    Q_OBJECT

public:
    ZrGroup(ZrSqlDatabase &database, int id);
    ZrGroup(const ZrGroup &other);
    ZrGroup &operator=(const ZrGroup &other);
    ~ZrGroup() override;

    // Compares the own data and the links, link by link.
    bool operator==(const ZrGroup &other) const;
    bool operator!=(const ZrGroup &other) const { return !(*this == other); }

    int id() const { return m_id; }
    bool isActive() const { return m_active; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    bool isSystem() const { return m_system; }
    int userId() const { return m_userId; }
    ZrItemState state() const { return m_state; }
    ZrItemState linkState() const { return m_linkState; }
    int refIndex() const { return m_refIndex; }
    int visibleLinkCount() const { return m_visibleLinkCount; }
    int linkCount() const { return m_links.count(); }
    ZrGroup *linkItem(int position);
    const ZrGroup *constLinkItem(int position) const;
    const ZrGroup *constUserItemByVisibleIndex(int visibleIndex) const;
    int refFromIndex(int visibleIndex) const;
    ZrSqlDatabase *database() const { return m_database; }

    void setId(int id, ZrItemState state);
    void setActive(bool active, ZrItemState state);
    void setName(const QString &name, ZrItemState state);
    void setDescription(const QString &description, ZrItemState state);
    void setSystem(bool system, ZrItemState state);
    void setUserId(int userId, ZrItemState state);
    void setState(ZrItemState state);
    void setRefIndex(int refIndex) { m_refIndex = refIndex; }

    void modifiedItem(ZrItemState state);
    void modifiedLinks(ZrItemState state);

    bool addGroup(ZrGroup *group, ZrItemState state);
    bool addGroups(const QList<ZrGroup *> &groups);
    bool addUser(ZrUser *user, ZrItemState state);
    bool addUsers(const QList<ZrUser *> &users);
    bool removeByIndex(int position);
    bool removeLinkById(int id);
    bool removeLinkByVisibleIndex(int visibleIndex);
    bool removeAllLinks();
    static int indexById(const QList<ZrGroup *> &list, int id);
    static int indexByLinkName(const QList<ZrGroup *> &list, const QString &name);
    // False when an id was skipped because linking it would make the hierarchy recursive.
    bool synchronizeLinksWithIds(const QList<int> &ids);
    void sortListByName();
    QList<int> detectRefs();
    void setRefs(const QList<int> &refs);
    void restructureRefs();

    void loadFromDatabase(ZrInfoType type);
    // False when a statement failed (shown to the user); nothing of the failed step is stored.
    bool saveToDatabase(ZrInfoType type);
    bool isGroupNameUnique(const QString &name, bool isNew) const;

signals:
    void modified();
    void modifiedLink();

private:
    template <typename T>
    void setMember(T &field, const T &value, ZrItemState state)
    {
        if (field == value)
            return;
        field = value;
        modifiedItem(state);
    }

    void assign(const ZrGroup &other);
    void loadDataFromDatabase();
    void loadLinksFromsId();
    bool saveDataToDatabase();
    bool saveLinksFromId();

    ZrSqlDatabase *m_database;
    int m_id;
    bool m_active = true;
    QString m_name;
    bool m_system = false;
    int m_userId = 0;
    ZrItemState m_state = ItemUnchanged;
    ZrItemState m_linkState = ItemUnchanged;
    QList<ZrGroup *> m_links;
    int m_refIndex = -1;
    int m_visibleLinkCount = -1;
    QString m_description;
};

} // namespace ZrUserAndGroup
