/*
 * Holds the id, audit values and state that table rows have in common. The setters compare with
 * the stored value first and call markChanged() only on a real difference, so writing the same
 * value again leaves the state alone. Copies and comparisons work on the stored values, not on the
 * session user that the getters put in for a missing one.
 */
#include "ZrDatabaseRow.h"

#include "ZrApplicationImpl.h"
#include "ZrISession.h"

namespace {

// The logged-in user, 0 without an application object or session.
int sessionUserId()
{
    if (ZrApplicationImpl *application = ZrApplicationImpl::instance()) {
        if (ZrISession *session = application->session())
            return session->userId();
    }
    return 0;
}

// The id property is declared with its own type name.
const int s_keyType = qRegisterMetaType<ZrSqlKey>("ZrSqlKey");

} // namespace

ZrDatabaseRow::ZrDatabaseRow(QObject *parent)
    : QObject(parent)
{
}

// QObject cannot be copied, so the base is built anew with the same parent; connections, object
// name and dynamic properties stay with the source.
ZrDatabaseRow::ZrDatabaseRow(const ZrDatabaseRow &other)
    : QObject(other.parent())
{
    copyObject(other);
}

ZrDatabaseRow &ZrDatabaseRow::operator=(const ZrDatabaseRow &other)
{
    // The target keeps its own parent; only the row values and the state are taken over.
    if (this != &other)
        copyObject(other);
    return *this;
}

bool ZrDatabaseRow::operator==(const ZrDatabaseRow &other) const
{
    // The row state counts too: two rows with equal values differ when one is new and the other
    // unchanged.
    return m_id == other.m_id && m_userLastChanged == other.m_userLastChanged
           && m_userCreated == other.m_userCreated && m_creationDate == other.m_creationDate
           && m_lastChangeDate == other.m_lastChangeDate && m_rowState == other.m_rowState;
}

void ZrDatabaseRow::copyObject(const ZrDatabaseRow &other)
{
    m_id = other.m_id;
    m_userLastChanged = other.m_userLastChanged;
    m_userCreated = other.m_userCreated;
    m_creationDate = other.m_creationDate;
    m_lastChangeDate = other.m_lastChangeDate;
    m_rowState = other.m_rowState;
}

ZrSqlVariant ZrDatabaseRow::userCreated() const
{
    // The substitute is worked out on each call and never stored, so it follows a change of
    // session and does not mark the row as changed.
    return m_userCreated.isNull() ? ZrSqlVariant(sessionUserId()) : m_userCreated;
}

ZrSqlVariant ZrDatabaseRow::userLastChanged() const
{
    return m_userLastChanged.isNull() ? ZrSqlVariant(sessionUserId()) : m_userLastChanged;
}

void ZrDatabaseRow::markChanged()
{
    // New must survive changes, or a row not yet in its table would look like one to update.
    if (m_rowState != ZrRowStateNew)
        m_rowState = ZrRowStateChanged;
}

void ZrDatabaseRow::setId(int id)
{
    if (id != m_id) {
        m_id = id;
        markChanged();
    }
    // Checked last and even when the id did not differ, so that 0 wins over markChanged(): an
    // unchanged row going from 5 to 8 becomes changed, and from 8 to 0 becomes new.
    if (m_id == 0)
        m_rowState = ZrRowStateNew;
}

void ZrDatabaseRow::setUserCreated(ZrSqlVariant user)
{
    if (user == m_userCreated)
        return;
    m_userCreated = user;
    markChanged();
}

void ZrDatabaseRow::setUserLastChanged(ZrSqlVariant user)
{
    if (user == m_userLastChanged)
        return;
    m_userLastChanged = user;
    markChanged();
}

void ZrDatabaseRow::setCreationDate(const QDateTime &date)
{
    if (date == m_creationDate)
        return;
    m_creationDate = date;
    markChanged();
}

void ZrDatabaseRow::setLastChangeDate(const QDateTime &date)
{
    if (date == m_lastChangeDate)
        return;
    m_lastChangeDate = date;
    markChanged();
}
