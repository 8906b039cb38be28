/*
 * Binds a table description to a row and forwards clearing, dumping and callback set-up to that
 * row. Values and callbacks live in the row, so whatever is set through one copy of a POCO shows
 * in the others. The row can be null after setRow, which is why the methods that use it test it
 * first.
 */
#include "ZrPoco.h"

#include "ZrEntityColumns.h"
#include "ZrEntityInfo.h"
#include "ZrEntityRow.h"

#include <QDebug>
#include <QHash>

#include <stdexcept>

namespace {

// Copies of a POCO share the row and so its callbacks; setting one through a second copy ends here
// as well.
[[noreturn]] void throwMultipleCallbacks()
{
    throw std::runtime_error(
        "It is not allowed to use multiple callback instances on a POCO object. Please do not create multiple "
        "FactoryObject instances on the same POCO object. Either share the FactoryObject instance or create a new "
        "POCO object.");
}

// Compares the whole key, ignoring case, so "passwd" matches as "PASSWD" does.
bool isSecret(const QString &key)
{
    return key.compare(QLatin1String("PASS"), Qt::CaseInsensitive) == 0
           || key.compare(QLatin1String("PASSWD"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The entity is declared first and so built first. The row takes its list from the entity, not
// from the argument, so both share one list even when the argument is empty.
ZrPoco::ZrPoco(const std::shared_ptr<ZrEntityColumns> &columns)
    : m_entity(std::make_shared<ZrEntityInfo>(columns))
    , m_row(std::make_shared<ZrEntityRow>(m_entity->getColumns()))
{
}

ZrPoco::ZrPoco(const ZrEntityRow &row, const std::shared_ptr<ZrEntityColumns> &columns)
    : m_entity(std::make_shared<ZrEntityInfo>(columns))
    , m_row(std::make_shared<ZrEntityRow>(row))
{
}

ZrPoco::ZrPoco(const ZrPoco &other) = default;
ZrPoco &ZrPoco::operator=(const ZrPoco &other) = default;

ZrPoco::~ZrPoco()
{
    m_row.reset();
    m_entity.reset();
}

// The new object shares the column list, but its row has no values or callbacks and its entity has
// no table name.
std::shared_ptr<ZrPoco> ZrPoco::copyEmpty()
{
    const ZrEntityRow empty(m_entity->getColumns());
    return std::make_shared<ZrPoco>(empty, m_entity->getColumns());
}

std::shared_ptr<ZrEntityInfo> ZrPoco::entity() const
{
    return m_entity;
}

std::shared_ptr<ZrEntityRow> ZrPoco::row() const
{
    return m_row;
}

// Affects this object only: copies keep the former row. The callbacks change with the row, since
// they belong to it.
void ZrPoco::setRow(const std::shared_ptr<ZrEntityRow> &row)
{
    m_row = row;
}

void ZrPoco::clear()
{
    if (m_row)
        m_row->clear();
}

void ZrPoco::dump()
{
    const QHash<QString, ZrSqlVariant> values = m_row ? m_row->values() : QHash<QString, ZrSqlVariant>();
    QMessageLogger().debug() << "****************** ZrPoco::dump() *********************";
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QString text = isSecret(it.key()) ? QStringLiteral("***") : it.value().asVariant().toString();
        QMessageLogger().debug() << it.key() << ": " << text;
    }
    QMessageLogger().debug() << "*******************************************************";
}

ZrPoco::Callback ZrPoco::getCallbackForSetValueForKey() const
{
    return m_row ? m_row->getCallbackForSetValueForKey() : Callback();
}

ZrPoco::Callback ZrPoco::getCallbackForSetValueForKeyIsInvalid() const
{
    return m_row ? m_row->getCallbackForSetValueForKeyIsInvalid() : Callback();
}

void ZrPoco::setValueForKeyCallback(Callback callback)
{
    // An empty callback passes this test, so the holder can remove its callback before another is
    // set.
    if (getCallbackForSetValueForKey() && callback)
        throwMultipleCallbacks();
    if (m_row)
        m_row->setValueForKeyCallback(std::move(callback));
}

void ZrPoco::setValueForKeyValueIsInvalidCallback(Callback callback)
{
    if (getCallbackForSetValueForKeyIsInvalid())
        throwMultipleCallbacks();
    if (m_row)
        m_row->setValueForKeyValueIsInvalidCallback(std::move(callback));
}
