/*
 * Holds one user group with its links to child groups, and loads, edits and saves both. The
 * group's own data and its links have separate change states, m_state and m_linkState, and
 * saveToDatabase() uses them to decide what to write. Each linked group carries its own state too,
 * which tells whether its hierarchy row is inserted, deleted or left alone. Changes to the links
 * pass through modifiedLinks(), which signals them and rebuilds the visible numbering. The link
 * objects belong to this group and are deleted with it.
 */
#include "ZrGroup.h"

#include "ZrMessageBox.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrUser.h"
#include "ZrUserAndGroupLinks_p.h"

using namespace ZrUserAndGroup;

ZrGroup::ZrGroup(ZrSqlDatabase &database, int id)
    : m_database(&database)
    , m_id(id)
{
}

// QObject cannot be copied, so the base starts fresh: parent and signal connections of the other
// group are not taken over.
ZrGroup::ZrGroup(const ZrGroup &other)
    : QObject()
    , m_database(other.m_database)
    , m_id(other.m_id)
{
    assign(other);
}

ZrGroup &ZrGroup::operator=(const ZrGroup &other)
{
    if (this != &other)
        assign(other);
    return *this;
}

ZrGroup::~ZrGroup()
{
    removeAllLinks();
}

// Writes the members directly, so no modified signal is sent. The connection is not among them: an
// assigned group goes on using its own m_database.
void ZrGroup::assign(const ZrGroup &other)
{
    m_id = other.m_id;
    m_active = other.m_active;
    m_name = other.m_name;
    m_system = other.m_system;
    m_userId = other.m_userId;
    m_state = other.m_state;
    m_linkState = other.m_linkState;
    // Both groups delete their links in the destructor, so the copy needs link objects of its own;
    // shared pointers would be deleted twice.
    const QList<ZrGroup *> links = Links::deepCopy(other.m_links);
    removeAllLinks();
    m_links = links;
    m_refIndex = other.m_refIndex;
    m_visibleLinkCount = other.m_visibleLinkCount;
    m_description = other.m_description;
}

bool ZrGroup::operator==(const ZrGroup &other) const
{
    return m_id == other.m_id && m_active == other.m_active && m_name == other.m_name
        && m_system == other.m_system && m_userId == other.m_userId && m_state == other.m_state
        && m_linkState == other.m_linkState && Links::sameLinks(m_links, other.m_links)
        && m_refIndex == other.m_refIndex && m_visibleLinkCount == other.m_visibleLinkCount
        && m_description == other.m_description;
}

ZrGroup *ZrGroup::linkItem(int position)
{
    // A position outside the list gives null, which also covers a visible index that
    // refFromIndex() could not map to a link.
    return position >= 0 && position < m_links.count() ? m_links.at(position) : nullptr;
}

const ZrGroup *ZrGroup::constLinkItem(int position) const
{
    return position >= 0 && position < m_links.count() ? m_links.at(position) : nullptr;
}

const ZrGroup *ZrGroup::constUserItemByVisibleIndex(int visibleIndex) const
{
    return constLinkItem(refFromIndex(visibleIndex));
}

int ZrGroup::refFromIndex(int visibleIndex) const
{
    return Links::refFromIndex(m_links, visibleIndex);
}

void ZrGroup::setId(int id, ZrItemState state)
{
    setMember(m_id, id, state);
}

void ZrGroup::setActive(bool active, ZrItemState state)
{
    setMember(m_active, active, state);
}

void ZrGroup::setName(const QString &name, ZrItemState state)
{
    setMember(m_name, name, state);
}

void ZrGroup::setDescription(const QString &description, ZrItemState state)
{
    setMember(m_description, description, state);
}

void ZrGroup::setSystem(bool system, ZrItemState state)
{
    setMember(m_system, system, state);
}

void ZrGroup::setUserId(int userId, ZrItemState state)
{
    setMember(m_userId, userId, state);
}

void ZrGroup::setState(ZrItemState state)
{
    modifiedItem(state);
}

void ZrGroup::modifiedItem(ZrItemState state)
{
    // The state is set before the signal, so a slot already sees the new one. ItemUnchanged is
    // silent, which lets loading reset the state without reporting a change.
    m_state = state;
    if (state != ItemUnchanged)
        emit modified();
}

void ZrGroup::modifiedLinks(ZrItemState state)
{
    m_linkState = state;
    if (state != ItemUnchanged) {
        emit modifiedLink();
        restructureRefs();
    }
}

bool ZrGroup::addGroup(ZrGroup *group, ZrItemState state)
{
    // The duplicate test compares pointers and not ids. On success the group is owned by this list
    // and must not be deleted by the caller; on false it is not taken over.
    if (!group || m_links.contains(group))
        return false;
    group->setState(state);
    m_links.append(group);
    modifiedLinks(ItemModified);
    return true;
}

bool ZrGroup::addGroups(const QList<ZrGroup *> &groups)
{
    bool result = false;
    for (ZrGroup *group : groups)
        result = addGroup(group, ItemModified);
    return result;
}

bool ZrGroup::addUser(ZrUser *user, ZrItemState state)
{
    return user && addGroup(user->getGroup(), state);
}

bool ZrGroup::addUsers(const QList<ZrUser *> &users)
{
    bool result = false;
    for (ZrUser *user : users)
        result = addUser(user, ItemModified);
    return result;
}

bool ZrGroup::removeByIndex(int position)
{
    if (!Links::removeAt(m_links, position))
        return false;
    modifiedLinks(ItemRemoved);
    return true;
}

bool ZrGroup::removeLinkById(int id)
{
    const int position = indexById(m_links, id);
    return position >= 0 && removeByIndex(position);
}

bool ZrGroup::removeLinkByVisibleIndex(int visibleIndex)
{
    return removeByIndex(refFromIndex(visibleIndex));
}

bool ZrGroup::removeAllLinks()
{
    // Deletes the objects in memory only. Hierarchy rows stay, since saveLinksFromId() deletes
    // rows just for links still in the list with state ItemRemoved.
    qDeleteAll(m_links);
    m_links.clear();
    return true;
}

int ZrGroup::indexById(const QList<ZrGroup *> &list, int id)
{
    return Links::indexById(list, id);
}

int ZrGroup::indexByLinkName(const QList<ZrGroup *> &list, const QString &name)
{
    return Links::indexByName(list, name);
}

// Makes the chosen ids the links of this group. Example: with links 3 and 5 and the ids 5 and 8,
// link 5 is kept, 8 is loaded and added as new, and 3 is removed. An id that would make the
// hierarchy recursive is left out and turns the result to false, but the remaining ids are still
// handled.
bool ZrGroup::synchronizeLinksWithIds(const QList<int> &ids)
{
    QList<ZrGroup *> aside = m_links;
    m_links.clear();
    bool result = true;

    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement recursion(*m_database, transaction);
    recursion.prepareWaiting(QStringLiteral("select o_erg from sys_usergroups_has_recursion(?, ?, 0)"));
    // The parent stays the same for each check, so it is bound once; the loop sets only the second
    // parameter.
    recursion.setParam(0, ZrSqlVariant(m_id));

    for (int id : ids) {
        const int found = indexById(aside, id);
        // takeAt() also shortens the aside list, so what is left after the loop is exactly what
        // was not chosen.
        if (found >= 0) {
            ZrGroup *link = aside.takeAt(found);
            // Chosen again: the link is kept as loaded rather than deleted on save.
            if (link->state() == ItemRemoved)
                link->setState(ItemModified);
            m_links.append(link);
            continue;
        }
        recursion.setParam(1, ZrSqlVariant(id));
        recursion.executeWaiting();
        ZrSqlVariantList row;
        if (recursion.fetchRow(row) && row.at(0).asString() == QLatin1String("t")) {
            result = false;
            continue;
        }
        auto *group = new ZrGroup(*m_database, id);
        group->loadFromDatabase(InfoDataOnly);
        // ItemNew has to be set after loading, which leaves the group as ItemUnchanged; without it
        // no hierarchy row would be inserted.
        addGroup(group, ItemNew);
    }
    while (!aside.isEmpty()) {
        // removeByIndex() works on positions in m_links, so each link that was not chosen goes
        // back to the end of the list first and is then removed in the regular way.
        m_links.append(aside.takeFirst());
        removeByIndex(m_links.count() - 1);
    }
    sortListByName();
    // Sorting moves links to other positions, so the visible numbering must be rebuilt after it.
    restructureRefs();
    return result;
}

void ZrGroup::sortListByName()
{
    Links::sortByName(m_links);
}

QList<int> ZrGroup::detectRefs()
{
    return Links::detectRefs(m_links, m_visibleLinkCount);
}

void ZrGroup::setRefs(const QList<int> &refs)
{
    Links::setRefs(m_links, refs);
}

void ZrGroup::restructureRefs()
{
    setRefs(detectRefs());
}

void ZrGroup::loadFromDatabase(ZrInfoType type)
{
    loadDataFromDatabase();
    if (type == InfoAll)
        loadLinksFromsId();
}

void ZrGroup::loadDataFromDatabase()
{
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.prepareWaiting(
        QStringLiteral("Select id, isactive, name, description, issystem, id_user from sys_usergroups where id = ?"));
    statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(m_id));
    ZrSqlVariantList row;
    // When the id has no row, all members keep their values.
    if (!statement.fetchRow(row))
        return;
    setId(row.at(0).asInt32(0), ItemUnchanged);
    // The flags differ in case: isactive uses "T" and "F", issystem uses "t" and "f". The
    // comparison is case-sensitive, and saveDataToDatabase() writes them the same way.
    setActive(row.at(1).asString() == QLatin1String("T"), ItemUnchanged);
    setName(row.at(2).asString(), ItemUnchanged);
    setDescription(row.at(3).asString(), ItemUnchanged);
    setSystem(row.at(4).asString() == QLatin1String("t"), ItemUnchanged);
    setUserId(row.at(5).asInt32(0), ItemUnchanged);
    setState(ItemUnchanged);
}

void ZrGroup::loadLinksFromsId()
{
    removeAllLinks();
    QList<int> ids;
    {
        // The ids are collected in a block of their own, so this transaction is over before each
        // child group opens its own to load.
        ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(*m_database, transaction);
        statement.prepareWaiting(QStringLiteral(
            "select h.id_child from sys_usergroups_hierarchie h join sys_usergroups g on (g.id = h.ID_CHILD) "
            "where h.id_parent = ? order by g.name;"));
        statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(m_id));
        ZrSqlVariantList row;
        while (statement.fetchRow(row))
            ids.append(row.at(0).asInt32(0));
    }
    for (int id : qAsConst(ids)) {
        auto *group = new ZrGroup(*m_database, id);
        // Children load only their own data. InfoAll would make each child load its children in
        // turn, down the whole hierarchy.
        group->loadFromDatabase(InfoDataOnly);
        addGroup(group, ItemModified);
    }
}

bool ZrGroup::saveToDatabase(ZrInfoType type)
{
    bool stored = true;
    // The data go first, because a new group gets its m_id there and the link rows need it as
    // id_parent. If that fails, the links are not tried.
    if (m_state == ItemModified)
        stored = saveDataToDatabase();
    if (stored && type == InfoAll && m_linkState != ItemUnchanged)
        stored = saveLinksFromId();
    return stored;
}

bool ZrGroup::saveDataToDatabase()
{
    // An id of -1 marks a group that has no row yet. The flag is taken now because m_id changes
    // before the parameters are built.
    const bool isNew = m_id == -1;
    const int currentUser = currentUserId();
    try {
        ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrSqlStatement statement(*m_database, transaction);
        if (isNew) {
            const int id = m_database->genId(QStringLiteral("SYS_USERGROUPS_GEN"), 1);
            statement.prepareWaiting(QStringLiteral("insert into sys_usergroups (id, isactive, name, description, "
                                                    "userlastchanged, issystem, usercreated) values(?, ?, ?, ?, ?, ?, ?)"));
            m_id = id;
        } else {
            statement.prepareWaiting(QStringLiteral(
                "update sys_usergroups set id = ?, isactive = ?, name = ?, description = ?, userlastchanged = ?, "
                "issystem = ?, id_user = ? where id = ?;"));
        }
        ZrSqlVariantList params;
        // The first six values have the same order in both statements. The insert adds usercreated
        // and has seven; the update adds id_user and the id of its where clause and has eight.
        params << ZrSqlVariant(m_id) << ZrSqlVariant(QString(m_active ? QStringLiteral("T") : QStringLiteral("F")))
               << ZrSqlVariant(m_name) << ZrSqlVariant(m_description) << ZrSqlVariant(currentUser)
               << ZrSqlVariant(QString(m_system ? QStringLiteral("t") : QStringLiteral("f")));
        if (isNew)
            params << ZrSqlVariant(currentUser);
        else
            params << (m_userId > 0 ? ZrSqlVariant(m_userId) : ZrSqlVariant()) << ZrSqlVariant(m_id);
        statement.executeWaiting(params);
        transaction.commitWaiting();
    } catch (const ZrSqlException &error) {
        // A new group that was not stored stays new, so that the next save inserts it.
        if (isNew)
            m_id = -1;
        // Database errors end here: the user sees the message and the caller only gets false.
        ZrWarning(nullptr, QString(), error.detailedMessage(), Zr::Ok);
        return false;
    }
    return true;
}

bool ZrGroup::saveLinksFromId()
{
    const int currentUser = currentUserId();
    try {
        // One transaction for all links: a failing link stores none of them.
        ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrSqlStatement statement(*m_database, transaction);
        // Links in any other state are skipped, since their rows are already stored and hold
        // nothing but the pair of ids and the user columns.
        for (const ZrGroup *link : qAsConst(m_links)) {
            if (link->state() == ItemNew) {
                const int rowId = m_database->genId(QStringLiteral("sys_usergroups_hierarchie_gen"), 1);
                statement.executeWaiting(
                    QStringLiteral("insert into sys_usergroups_hierarchie (id, id_parent, id_child, usercreated, "
                                   "userlastchanged) values(?, ?, ?, ?, ?);"),
                    ZrSqlVariantList() << ZrSqlVariant(rowId) << ZrSqlVariant(m_id) << ZrSqlVariant(link->id())
                                       << ZrSqlVariant(currentUser) << ZrSqlVariant(currentUser));
            } else if (link->state() == ItemRemoved) {
                statement.executeWaiting(
                    QStringLiteral("delete from sys_usergroups_hierarchie where id_parent = ? and id_child = ?;"),
                    ZrSqlVariantList() << ZrSqlVariant(m_id) << ZrSqlVariant(link->id()));
            }
        }
        transaction.commitWaiting();
    } catch (const ZrSqlException &error) {
        ZrWarning(nullptr, QString(), error.detailedMessage(), Zr::Ok);
        return false;
    }
    return true;
}

// Compares without regard to case and only against groups that are not system groups. An empty
// name stands for the group's current one.
bool ZrGroup::isGroupNameUnique(const QString &name, bool isNew) const
{
    const QString wanted = name.isEmpty() ? m_name : name;
    QString sql = QStringLiteral("select * from sys_usergroups where isSystem = 'f' and Upper(name) = Upper(?)");
    ZrSqlVariantList params;
    params << ZrSqlVariant(wanted);
    if (!isNew) {
        // Leaves out the group's own row by name, so renaming "Sales" to "SALES" counts as unique.
        // This works by m_name and not by id, so m_name must still be the stored name: check
        // before calling setName().
        sql += QStringLiteral(" and not Upper(name) = Upper(?)");
        params << ZrSqlVariant(m_name);
    }
    sql += QLatin1Char(';');
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.prepareWaiting(sql);
    statement.executeWaiting(params);
    ZrSqlVariantList row;
    return !statement.fetchRow(row);
}
