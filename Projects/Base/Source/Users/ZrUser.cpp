/*
 * Keeps one user with its group memberships and moves both between memory and the database.
 * Loading fills the fields and, with InfoAll, the linked groups and base colours; later edits
 * carry an item state, and saveToDatabase uses these states to decide what to write, the user row
 * before the links. The user owns the ZrGroup objects in its link list, where removed links can
 * remain so that a save can delete their rows. Membership events from the database trigger a
 * reload of the same extent. Static helpers resolve signs and copy rights or settings, and
 * cachedUser shares loaded users.
 */
#include "ZrUser.h"

#include "ZrBaseUtils.h"
#include "ZrColorHelpers.h"
#include "ZrGroup.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlEvents.h"
#include "ZrSqlException.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrUserAndGroupLinks_p.h"

#include <QHash>

using namespace ZrUserAndGroup;

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// The administrator, whose base colours new users get.
constexpr int AdministratorId = 1;

// A local static is built at the first call, so it does not depend on the order in which global
// objects of other source files are initialised.
QHash<int, ZrUser> &userCache()
{
    static QHash<int, ZrUser> cache;
    return cache;
}

// Writes the form that loadDataFromDatabase reads back, where exactly "T" means active.
QString flag(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace

// A null database falls back to GetDatabaseData(), which may also give null. In that case there is
// no event object, and loading and saving stop with a logged warning.
ZrUser::ZrUser(int id, ZrSqlDatabase *database)
    : m_database(database ? database : GetDatabaseData())
    , m_id(id)
{
    if (m_database) {
        m_events = new ZrSqlEvents(*m_database, this);
        connect(m_events, &ZrSqlEvents::eventRaised, this, &ZrUser::reloadData);
    }
}

ZrUser::ZrUser()
    : m_database(GetDatabaseData())
{
}

// QObject cannot be copied, so its default constructor is named here. Signal connections are not
// carried over, and no event object is created for the copy.
ZrUser::ZrUser(const ZrUser &other)
    : QObject()
    , m_database(other.m_database)
{
    assign(other);
}

ZrUser &ZrUser::operator=(const ZrUser &other)
{
    if (this != &other)
        assign(other);
    return *this;
}

ZrUser::~ZrUser()
{
    removeAllLinks();
}

// The links are copied deeply because each user deletes its own ZrGroup objects; shared pointers
// would be deleted twice. m_database is not touched here: the copy constructor sets it beforehand,
// and an assignment keeps the target's own.
void ZrUser::assign(const ZrUser &other)
{
    m_id = other.m_id;
    m_groupId = other.m_groupId;
    m_active = other.m_active;
    m_linkState = other.m_linkState;
    m_state = other.m_state;
    const QList<ZrGroup *> links = Links::deepCopy(other.m_links);
    removeAllLinks();
    m_links = links;
    m_refIndex = other.m_refIndex;
    m_visibleLinkCount = other.m_visibleLinkCount;
    m_name = other.m_name;
    m_userSign = other.m_userSign;
    m_employeeId = other.m_employeeId;
    m_infoType = other.m_infoType;
}

// The edit states take part in the comparison, so two users with equal data are unequal while one
// of them has a different m_state or m_linkState.
bool ZrUser::operator==(const ZrUser &other) const
{
    return m_id == other.m_id && m_active == other.m_active && m_state == other.m_state
        && m_linkState == other.m_linkState && m_refIndex == other.m_refIndex
        && m_visibleLinkCount == other.m_visibleLinkCount && m_userSign == other.m_userSign
        && m_employeeId == other.m_employeeId;
}

// The index is the position in colorid order as loaded by loadBaseColors, not the colorid itself.
// Outside the list, or before colours are loaded, the answer is black.
QColor ZrUser::baseColor(int index) const
{
    return index >= 0 && index < m_baseColors.count() ? m_baseColors.at(index) : QColor(Qt::black);
}

ZrGroup *ZrUser::linkItem(int position)
{
    return position >= 0 && position < m_links.count() ? m_links.at(position) : nullptr;
}

const ZrGroup *ZrUser::constLinkItem(int position) const
{
    return position >= 0 && position < m_links.count() ? m_links.at(position) : nullptr;
}

const ZrGroup *ZrUser::constGroupItemByVisibleIndex(int visibleIndex) const
{
    return constLinkItem(refFromIndex(visibleIndex));
}

// Views count visible links, while m_links can also hold removed ones. This turns a visible index
// into a position in m_links, which the callers then range-check or pass to removeByIndex.
int ZrUser::refFromIndex(int visibleIndex) const
{
    return Links::refFromIndex(m_links, visibleIndex);
}

// Each call creates and loads a new group without a parent, and the caller has to delete it.
// m_groupId comes from loadDataFromDatabase, so the user must be loaded first.
ZrGroup *ZrUser::getGroup() const
{
    if (!m_database) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrUser::getGroup", QStringLiteral("No data database, Id: %1"), m_id);
        return nullptr;
    }
    auto *group = new ZrGroup(*m_database, m_groupId);
    group->loadFromDatabase(InfoAll);
    return group;
}

void ZrUser::setId(int id, ZrItemState state)
{
    setMember(m_id, id, state);
}

void ZrUser::setActive(bool active, ZrItemState state)
{
    setMember(m_active, active, state);
}

void ZrUser::setName(const QString &name, ZrItemState state)
{
    setMember(m_name, name, state);
}

// The sign is trimmed here as it is on saving and in isUserSignUnique, so stray blanks do not make
// two signs differ.
void ZrUser::setUserSign(const QString &sign, ZrItemState state)
{
    setMember(m_userSign, sign.trimmed(), state);
}

void ZrUser::setEmployeeId(int employeeId, ZrItemState state)
{
    setMember(m_employeeId, employeeId, state);
}

void ZrUser::setState(ZrItemState state)
{
    modifiedItem(state);
}

// ItemUnchanged resets the state silently, which lets loading fill the object without announcing
// an edit.
void ZrUser::modifiedItem(ZrItemState state)
{
    m_state = state;
    if (state != ItemUnchanged)
        emit modified();
}

// A real change also renumbers the visible indexes, because adding or removing a link shifts them.
void ZrUser::modifiedLinks(ZrItemState state)
{
    m_linkState = state;
    if (state != ItemUnchanged) {
        emit modifiedLink();
        restructureRefs();
    }
}

// On success the user takes ownership and will delete the group; on false it stays with the
// caller. The duplicate test compares pointers, so a second object with the same group id is
// accepted.
bool ZrUser::addGroupItem(ZrGroup *group, ZrItemState state)
{
    if (!group || m_links.contains(group))
        return false;
    group->setState(state);
    m_links.append(group);
    modifiedLinks(ItemModified);
    return true;
}

bool ZrUser::addGroupItems(const QList<ZrGroup *> &groups)
{
    bool result = false;
    for (ZrGroup *group : groups)
        result = addGroupItem(group, ItemModified);
    return result;
}

bool ZrUser::removeByIndex(int position)
{
    if (!Links::removeAt(m_links, position))
        return false;
    modifiedLinks(ItemRemoved);
    return true;
}

// indexById gives a negative position for an unknown id, and the test keeps that from reaching
// removeByIndex.
bool ZrUser::removeLinkById(int groupId)
{
    const int position = indexById(m_links, groupId);
    return position >= 0 && removeByIndex(position);
}

bool ZrUser::removeLinkByVisibleIndex(int visibleIndex)
{
    return removeByIndex(refFromIndex(visibleIndex));
}

// Deletes the link objects at once and leaves no removed marks, so a later save deletes no rows
// for them. It serves reloading, assignment and destruction; to end a membership use the other
// remove methods.
bool ZrUser::removeAllLinks()
{
    qDeleteAll(m_links);
    m_links.clear();
    return true;
}

int ZrUser::indexById(const QList<ZrGroup *> &list, int groupId)
{
    return Links::indexById(list, groupId);
}

int ZrUser::indexByLinkName(const QList<ZrGroup *> &list, const QString &name)
{
    return Links::indexByName(list, name);
}

// Makes the memberships match groupIds. With links 3, 5, 8 and ids 5, 9, link 5 is kept, 9 is
// loaded and added as new, and 3 and 8 go through removeByIndex. The ids should be distinct: a
// repeated one is no longer in aside and would be added as a second link. A database is required
// as soon as an id is not yet linked.
void ZrUser::synchronizeLinksWithIds(const QList<int> &groupIds)
{
    QList<ZrGroup *> aside = m_links;
    m_links.clear();
    for (int id : groupIds) {
        const int found = indexById(aside, id);
        if (found >= 0) {
            ZrGroup *link = aside.takeAt(found);
            // Chosen again: the membership is kept as loaded rather than deleted on save.
            if (link->state() == ItemRemoved)
                link->setState(ItemUnchanged);
            m_links.append(link);
            continue;
        }
        auto *group = new ZrGroup(*m_database, id);
        group->loadFromDatabase(InfoDataOnly);
        addGroupItem(group, ItemNew);
    }
    while (!aside.isEmpty()) {
        // removeByIndex works on m_links, so a leftover link is put back at the end first and then
        // removed from that position.
        m_links.append(aside.takeFirst());
        removeByIndex(m_links.count() - 1);
    }
    sortListByName();
    // Sorting has moved the links, so the indexes assigned during the additions and removals above
    // no longer fit.
    restructureRefs();
}

void ZrUser::sortListByName()
{
    Links::sortByName(m_links);
}

QList<int> ZrUser::detectRefs()
{
    return Links::detectRefs(m_links, m_visibleLinkCount);
}

void ZrUser::setRefs(const QList<int> &refs)
{
    Links::setRefs(m_links, refs);
}

void ZrUser::restructureRefs()
{
    setRefs(detectRefs());
}

void ZrUser::loadFromDatabase(ZrInfoType type)
{
    if (!m_database) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrUser::loadFromDatabase", QStringLiteral("No data database, Id: %1"), m_id);
        return;
    }
    // Loading registers its events again, so the old registrations are cleared first and do not
    // pile up over repeated reloads.
    if (m_events)
        m_events->clear();
    // Remembered for reloadData, which repeats the load with the same extent.
    m_infoType = type;
    loadDataFromDatabase();
    if (type == InfoAll) {
        loadLinksFromsId();
        loadBaseColors();
    }
}

void ZrUser::registerUserEvent()
{
    if (m_events)
        m_events->add(QStringLiteral("sys_users_changed_%1").arg(m_id));
}

// Called from loadLinksFromsId, so a user loaded without InfoAll does not listen for membership
// changes.
void ZrUser::registerBaseLinkEvent()
{
    if (!m_events)
        return;
    m_events->add(QStringLiteral("sys_users_usergroups_insert_%1").arg(m_id));
    m_events->add(QStringLiteral("sys_users_usergroups_delete_%1").arg(m_id));
}

// Needs a database, which loadFromDatabase has checked. If the id has no row, the fields keep
// their former values. The setters get ItemUnchanged so that filling the object does not count as
// an edit.
void ZrUser::loadDataFromDatabase()
{
    registerUserEvent();
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.prepareWaiting(QStringLiteral(
        "Select u.id, u.isactive, u.name, u.u_us, u.id_employee, u.passwd, u.creationdate, (select g.id from "
        "sys_usergroups g where g.id_user = u.id) from sys_users u where u.id = ?"));
    statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(m_id));
    ZrSqlVariantList row;
    if (!statement.fetchRow(row))
        return;
    setId(row.at(0).asInt32(0), ItemUnchanged);
    setActive(row.at(1).asString() == QLatin1String("T"), ItemUnchanged);
    setName(row.at(2).asString(), ItemUnchanged);
    setUserSign(row.at(3).asString(), ItemUnchanged);
    // A null employee becomes -1 in memory, and saveDataToDatabase turns -1 back into null.
    setEmployeeId(row.at(4).isNull() ? -1 : row.at(4).asInt32(-1), ItemUnchanged);
    setState(ItemUnchanged);
    m_password = row.at(5).asString();
    m_creationDate = row.at(6).isNull() ? QDateTime() : row.at(6).asTimeStamp();
    m_groupId = row.at(7).asInt32(0);
}

// A user takes part in the group hierarchy through its own sys_usergroups row, the one whose
// id_user is the user id. The query looks for the parents of that row.
void ZrUser::loadLinksFromsId()
{
    registerBaseLinkEvent();
    removeAllLinks();
    // The ids are collected first, so that the statement and its read transaction end with the
    // inner block before the groups are loaded one by one.
    QList<int> ids;
    {
        ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(*m_database, transaction);
        statement.prepareWaiting(QStringLiteral(
            "select g.id from sys_usergroups g join sys_usergroups_hierarchie h on (h.id_parent = g.id) where "
            "h.id_child = (select id from sys_usergroups where id_user = ?) and (g.issystem <> 't' or g.id_user > 0) "
            "order by g.name"));
        statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(m_id));
        ZrSqlVariantList row;
        while (statement.fetchRow(row))
            ids.append(row.at(0).asInt32(0));
    }
    for (int id : qAsConst(ids)) {
        auto *group = new ZrGroup(*m_database, id);
        group->loadFromDatabase(InfoDataOnly);
        addGroupItem(group, ItemUnchanged);
    }
}

void ZrUser::loadBaseColors()
{
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.prepareWaiting(QStringLiteral("select * from sys_basecolors bc where bc.userid=? order by bc.colorid"));
    statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(m_id));
    m_baseColors.clear();
    ZrSqlVariantList row;
    // The query selects all columns and the colour is read by position, so it must remain the
    // fourth column of sys_basecolors.
    while (statement.fetchRow(row))
        m_baseColors.append(ConvertToQColor(row.at(3).asInt32(0)));
    transaction.commitWaiting();
}

// The event name carries the user id, so events meant for other users do not match. For user 7 a
// reload follows sys_users_usergroups_insert_7 or sys_users_usergroups_delete_7. The reload
// replaces the link objects, so pointers from linkItem must not be kept across it.
void ZrUser::reloadData(QString aEventName)
{
    if (aEventName == QStringLiteral("sys_users_usergroups_insert_%1").arg(m_id)
        || aEventName == QStringLiteral("sys_users_usergroups_delete_%1").arg(m_id))
        loadFromDatabase(m_infoType);
}

// The row goes first because a new user has id -1 until it is stored, and the link statements find
// the user's group by id. If the row fails, the links are not tried. With a type other than
// InfoAll, link changes stay unsaved; with nothing changed the result is true without any database
// access.
bool ZrUser::saveToDatabase(ZrInfoType type)
{
    if (!m_database) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrUser::saveToDatabase", QStringLiteral("No data database, Id: %1"), m_id);
        return false;
    }
    bool stored = true;
    if (m_state != ItemUnchanged)
        stored = saveDataToDatabase();
    if (stored && type == InfoAll && m_linkState != ItemUnchanged)
        stored = saveLinksFromId();
    return stored;
}

bool ZrUser::saveDataToDatabase()
{
    const bool isNew = m_id == -1;
    const int currentUser = currentUserId();
    // The new id and hash are kept in locals and reach the members after the commit.
    int id = m_id;
    QString password = m_password;
    try {
        ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrSqlStatement statement(*m_database, transaction);
        if (isNew) {
            // The id must exist before the password is hashed, because it is an input to the hash.
            // Until then setPassword keeps the password of a new user as entered.
            id = m_database->genId(QStringLiteral("sys_users_gen"), 1);
            password = ZrHashPassword(m_password, id, ZrCryptographicHash::Sha1);
            statement.prepareWaiting(QStringLiteral(
                "insert into sys_users (id, isactive, name, u_us, id_employee, passwd, userlastchanged, usercreated) "
                "values(?, ?, ?, ?, ?, ?, ?, ?)"));
        } else {
            statement.prepareWaiting(
                QStringLiteral("update sys_users set id = ?, isactive = ?, name = ?, u_us = ?, id_employee = ?, "
                               "passwd = ?, userlastchanged = ? where id = ?"));
        }
        // Both statements have eight placeholders and share the first seven values. The eighth is
        // the creating user for an insert and the id in the where clause for an update, so a
        // change to either column list must keep this order.
        ZrSqlVariantList params;
        params << ZrSqlVariant(id) << ZrSqlVariant(flag(m_active)) << ZrSqlVariant(m_name)
               << ZrSqlVariant(m_userSign.trimmed())
               << (m_employeeId == -1 ? ZrSqlVariant() : ZrSqlVariant(m_employeeId)) << ZrSqlVariant(password)
               << ZrSqlVariant(currentUser) << ZrSqlVariant(isNew ? currentUser : id);
        statement.executeWaiting(params);
        if (isNew) {
            // Runs in the same transaction as the insert, so a user is not stored if this step
            // fails.
            ZrSqlStatement reset(*m_database, transaction);
            reset.executeWaiting(QStringLiteral("execute procedure RESET_USER_STARTCENTER_WIDGETS(?, ?)"),
                                 ZrSqlVariantList() << ZrSqlVariant(id) << ZrSqlVariant(currentUser));
        }
        transaction.commitWaiting();
    } catch (const ZrSqlException &error) {
        // Nothing was stored: a new user keeps id -1 and its plain password, so the next save inserts.
        ZrWarning(nullptr, QString(), error.detailedMessage(), Zr::Ok);
        return false;
    }
    m_id = id;
    m_password = password;
    // The user is already committed here. A failure while copying colours shows a warning, but the
    // save still counts as successful.
    if (isNew)
        copyAdminColors(m_id);
    return true;
}

void ZrUser::copyAdminColors(int userId)
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        return;
    try {
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrSqlStatement statement(*database, transaction);
        statement.executeWaiting(QStringLiteral("execute procedure sys_copyBaseColors(?, ?, ?);"),
                                 ZrSqlVariantList() << ZrSqlVariant(AdministratorId) << ZrSqlVariant(userId)
                                                    << ZrSqlVariant(currentUserId()));
        transaction.commitWaiting();
    } catch (const ZrSqlException &error) {
        ZrWarning(nullptr, QString(), error.detailedMessage(), Zr::Ok);
    }
}

// Links in states other than new or removed cause no statement. The user's side of each link is
// looked up through id_user, as in loadLinksFromsId, while link->id() is the parent group.
bool ZrUser::saveLinksFromId()
{
    const int currentUser = currentUserId();
    try {
        // One transaction for all links: a failing link stores none of them.
        ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrSqlStatement statement(*m_database, transaction);
        for (const ZrGroup *link : qAsConst(m_links)) {
            if (link->state() == ItemNew) {
                const int rowId = m_database->genId(QStringLiteral("sys_usergroups_hierarchie_gen"), 1);
                statement.executeWaiting(
                    QStringLiteral("insert into sys_usergroups_hierarchie (id, id_child, id_parent, usercreated, "
                                   "userlastchanged) values(?, (select id from sys_usergroups where id_user = ?), "
                                   "?, ?, ?);"),
                    ZrSqlVariantList() << ZrSqlVariant(rowId) << ZrSqlVariant(m_id) << ZrSqlVariant(link->id())
                                       << ZrSqlVariant(currentUser) << ZrSqlVariant(currentUser));
            } else if (link->state() == ItemRemoved) {
                statement.executeWaiting(
                    QStringLiteral("delete from sys_usergroups_hierarchie where id_child = (select id from "
                                   "sys_usergroups where id_user = ?) and id_parent = ?;"),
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

// Sets the password in memory; saveToDatabase stores it. With PasswordVerified an existing user
// must give the matching old password, except when user 1 changes somebody else: 1 changing 7
// needs none, 1 changing 1 does. The result is false if the state is PasswordNone, the new
// password cannot be hashed or the old one does not match.
bool ZrUser::setPassword(const QString &newPassword, const QString &oldPassword, ZrPasswordState state)
{
    if (state == PasswordNone || !ZrCanHashPassword(newPassword))
        return false;
    const QString oldHash = ZrHashPassword(oldPassword, m_id, ZrCryptographicHash::Sha1);
    const int currentUser = currentUserId();
    const bool administratorOnOther = currentUser == AdministratorId && m_id != AdministratorId;
    // An empty hash is refused separately, since it would otherwise equal an empty stored
    // password.
    if (state == PasswordVerified && m_id != -1 && !administratorOnOther
        && (oldHash.isEmpty() || oldHash != m_password))
        return false;
    // The hash depends on the id, which a new user does not have yet, so its password is hashed in
    // saveDataToDatabase.
    const QString value =
        m_id == -1 ? newPassword : QString(ZrHashPassword(newPassword, m_id, ZrCryptographicHash::Sha1));
    setMember(m_password, value, ItemModified);
    return true;
}

// Compares without regard to case and uses the user's own sign when none is given. For an existing
// user the own sign is excluded: with "AB" stored, asking for "ab" finds no row and gives true.
// This relies on m_userSign still holding the old sign, so ask before setting the new one.
bool ZrUser::isUserSignUnique(const QString &sign, bool isNew) const
{
    const QString wanted = sign.isEmpty() ? m_userSign : sign;
    QString sql = QStringLiteral("Select * from sys_users where Upper(u_us) = Upper(?)");
    ZrSqlVariantList params;
    params << ZrSqlVariant(wanted.trimmed());
    if (!isNew) {
        sql += QStringLiteral(" and not Upper(u_us) = Upper(?)");
        params << ZrSqlVariant(m_userSign.trimmed());
    }
    sql += QLatin1Char(';');
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.prepareWaiting(sql);
    statement.executeWaiting(params);
    ZrSqlVariantList row;
    return !statement.fetchRow(row);
}

// Ignores case but does not trim the sign. An unknown sign gives 0, so callers must treat 0 as not
// found.
int ZrUser::idFromSign(ZrSqlDatabase &database, const ZrString &sign)
{
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(QStringLiteral("select id from sys_users where UPPER(u_us) = UPPER(?);"));
    statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(QString(sign)));
    ZrSqlVariantList row;
    return statement.fetchRow(row) ? row.at(0).asInt32(0) : 0;
}

// An unknown id gives an empty string, just as a row with an empty sign does.
ZrString ZrUser::signFromId(ZrSqlDatabase &database, int id)
{
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(QStringLiteral("select u_us from sys_users where id = ?;"));
    statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(id));
    ZrSqlVariantList row;
    return statement.fetchRow(row) ? ZrString(row.at(0).asString()) : ZrString();
}

// The source and the current user are bound once, and the loop changes the middle parameter alone.
// All targets share one transaction. Database exceptions are not caught here, so the caller has to
// handle them, unlike in transferSettings.
void ZrUser::transferRights(ZrSqlDatabase &database, int sourceId, const QList<int> &targetIds)
{
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(QStringLiteral("execute procedure copyuserperm(?, ?, ?)"));
    statement.setParam(0, ZrSqlVariant(sourceId));
    statement.setParam(2, ZrSqlVariant(currentUserId()));
    for (int target : targetIds) {
        statement.setParam(1, ZrSqlVariant(target));
        statement.executeWaiting();
    }
    transaction.commitWaiting();
}

void ZrUser::transferSettings(ZrSqlDatabase &database, int sourceId, const QList<int> &targetIds)
{
    try {
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrSqlStatement select(database, transaction);
        select.prepareWaiting(QStringLiteral("select settings from sys_users where id = ?"));
        select.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(sourceId));
        ZrSqlVariantList row;
        // If the source has no row, the settings update is skipped, but the widget copy below
        // still runs.
        if (select.fetchRow(row)) {
            ZrSqlStatement update(database, transaction);
            update.prepareWaiting(QStringLiteral("update sys_users set settings=? where id=?"));
            // The value is passed on as read, without conversion, so a null setting is copied as
            // null.
            update.setParam(0, row.at(0));
            for (int target : targetIds) {
                update.setParam(1, ZrSqlVariant(target));
                update.executeWaiting();
            }
        }
        ZrSqlStatement widgets(database, transaction);
        widgets.prepareWaiting(QStringLiteral("execute procedure COPY_USER_STARTCENTER_WIDGETS(?, ?, ?)"));
        widgets.setParam(0, ZrSqlVariant(sourceId));
        for (int target : targetIds) {
            widgets.setParam(1, ZrSqlVariant(target));
            widgets.setParam(2, ZrSqlVariant(currentUserId()));
            widgets.executeWaiting();
        }
        transaction.commitWaiting();
    } catch (const ZrSqlException &) {
        // Settings are copied whole or not at all; the caller is not told.
    }
}

// The first request for an id loads the plain data without links or colours; later ones get the
// stored entry. The result is a reference into the cache, so a change made through it is seen by
// later callers. The stored entry is a copy without an event object, so database events do not
// refresh it.
ZrUser &ZrUserAndGroup::cachedUser(int id)
{
    QHash<int, ZrUser> &cache = userCache();
    auto found = cache.find(id);
    if (found == cache.end()) {
        ZrUser loaded(id);
        if (loaded.database())
            loaded.loadFromDatabase(InfoDataOnly);
        found = cache.insert(id, loaded);
    }
    return *found;
}
