/*
 * Brings phone numbers into a comparable form and finds country and city codes in the data
 * database or the settings. ZrPhoneNumber works on text alone. The lookups by address and contact
 * share one routine and return empty text when no code is found, so that the caller can go on to
 * the settings, which yield "+49" if nothing is configured. City codes are kept in memory per
 * country once they have been found.
 */
#include "ZrPhoneUtils.h"

#include "ZrLogger.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QHash>
#include <QRegularExpression>

#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// Digits and the plus are not in the class and survive: "+49 (221) 4711-0" becomes "+4922147110".
const QRegularExpression &invalidCharacters()
{
    static const QRegularExpression expression(QStringLiteral("[-|(|)|\\s|\\[|\\]|\\/|a-z|A-Z]"));
    return expression;
}

// Anchored, so the whole text has to match. The star accepts empty text too, which isValid rules
// out itself.
const QRegularExpression &validNumber()
{
    static const QRegularExpression expression(
        QRegularExpression::anchoredPattern(QStringLiteral("[+|(|)|\\-|\\/|\\s|0-9]*")));
    return expression;
}

// Nothing here empties the cache, so later changes to a country's codes are not seen by the
// running process.
QHash<int, QSet<QString>> &cityCodeCache()
{
    static QHash<int, QSet<QString>> cache;
    return cache;
}

QString lastAreaCode(ZrSqlDatabase &database, ZrSqlTransaction &transaction, const QString &sql, int id)
{
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(sql);
    statement.setParam(0, ZrSqlVariant(id));
    statement.executeWaiting();
    QString result;
    ZrSqlVariantList row;
    // With several rows the last one wins; no row and a null both give empty text.
    while (statement.fetchRow(row))
        result = row.at(0).getType() == ZrSqlType::Null ? QString() : row.at(0).asString();
    return result;
}

// The code by two-letter country code, else by country name; "00" becomes "+".
QString iacFrom(int id, ZrSqlTransaction *given, const QString &byCode, const QString &byName,
                ZrSqlTraceLocation &&location)
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database) {
        ZR_LOG(s_logger, ZrLogger::Warning, "iacFrom", QStringLiteral("No data database, Id: %1"), id);
        return QString();
    }
    std::unique_ptr<ZrSqlTransaction> own;
    // A given transaction is left uncommitted to its owner; only one made here is committed below.
    if (!given)
        own = std::make_unique<ZrSqlTransaction>(*database, std::move(location), ZrSqlWriteTransaction);
    ZrSqlTransaction &transaction = given ? *given : *own;
    // The country name is tried only when the two-letter code led to nothing.
    QString code = lastAreaCode(*database, transaction, byCode, id);
    if (code.isEmpty())
        code = lastAreaCode(*database, transaction, byName, id);
    if (own && own->isStarted())
        own->commitWaiting();
    if (code.startsWith(QLatin1String("00")))
        code.replace(0, 2, QLatin1Char('+'));
    return code;
}

} // namespace

ZrPhoneNumber::ZrPhoneNumber(const QString &number)
    : m_number(number)
{
}

// Compares the cleaned texts without local codes: "0221 4711" equals "(0221) 4711" but not "+49
// 221 4711".
bool ZrPhoneNumber::operator==(const ZrPhoneNumber &other)
{
    // The copy is needed because standardCanonical is not const and other is.
    ZrPhoneNumber copy(other);
    return standardCanonical() == copy.standardCanonical();
}

QString ZrPhoneNumber::cleanUpInvalidCharacters(QString number)
{
    return number.remove(invalidCharacters());
}

QString ZrPhoneNumber::canonical(const QString &localCountryCode, const QString &localAreaCode,
                                 const QString &ignorePrefix)
{
    if (m_number.isEmpty())
        return QString();
    QString number = cleanUpInvalidCharacters(m_number);
    // Tested after the cleaning, so a prefix written with spaces or hyphens does not match.
    if (!ignorePrefix.isEmpty() && number.startsWith(ignorePrefix))
        number.remove(0, ignorePrefix.size());
    // "00" has to be tested before "0", which it also starts with. With "+49" and "221" as local
    // codes, "0211 4711" gives "+492114711" and "4711" gives "+492214711"; a number with a plus
    // stays as it is.
    if (number.startsWith(QLatin1String("00")))
        number.replace(0, 2, QLatin1Char('+'));
    else if (number.startsWith(QLatin1Char('0')))
        number.replace(0, 1, localCountryCode);
    else if (!number.startsWith(QLatin1Char('+')))
        number.prepend(localCountryCode + localAreaCode);
    return number;
}

QString ZrPhoneNumber::standardCanonical()
{
    return canonical(QString(), QString(), QString());
}

bool ZrPhoneNumber::isValid() const
{
    return !m_number.isEmpty() && validNumber().match(m_number).hasMatch();
}

QString normalizeInternationalPrefix(QString prefix)
{
    if (prefix.size() < 2)
        return prefix;
    // The next test runs on the outcome of this one: "+ 0049" becomes "+0049" and then "+49".
    if (prefix.startsWith(QLatin1String("00")) || prefix.startsWith(QLatin1String("+ ")))
        prefix.replace(0, 2, QLatin1Char('+'));
    if (prefix.size() > 2 && prefix.startsWith(QLatin1String("+00")))
        prefix.replace(0, 3, QLatin1Char('+'));
    return prefix;
}

QString iacFromAddress(const int addressId, ZrSqlTransaction *transaction)
{
    return iacFrom(addressId, transaction,
                   QStringLiteral("select (select areacode from sys_countries s where s.isoa2 = m.countrycode) as "
                                  "areacode from add_main m where m.id = ?"),
                   QStringLiteral("select (select areacode from sys_countries s where s.name = m.country) as "
                                  "areacode from add_main m where m.id = ?"),
                   ZR_SQL_TRACE_LOCATION);
}

// The country is stored with the address, so the query gets from the contact to its add_main row
// by id_main.
QString iacFromContact(const int contactId, ZrSqlTransaction *transaction)
{
    return iacFrom(contactId, transaction,
                   QStringLiteral("select (select areacode from sys_countries s where s.isoa2 = m.countrycode) as "
                                  "areacode from add_main m left join add_contact c on c.id_main = m.id where c.id = ?"),
                   QStringLiteral("select (select areacode from sys_countries s where s.name = m.country) as "
                                  "areacode from add_main m left join add_contact c on c.id_main = m.id where c.id = ?"),
                   ZR_SQL_TRACE_LOCATION);
}

QString iacFromSettings()
{
    // A setting of "49" only gets its plus; "0049" becomes "+0049" first, and the normalizing
    // makes "+49" of it.
    QString code = ZrSettings::instance()->readString(QStringLiteral("cti.localCountryCode"));
    if (code.isEmpty())
        code = QStringLiteral("+49");
    else if (!code.startsWith(QLatin1Char('+')))
        code.prepend(QLatin1Char('+'));
    return normalizeInternationalPrefix(code);
}

QSet<QString> GetCountryCodes(ZrSqlDatabase &database)
{
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(database, transaction);
    // The condition drops null codes as well, since a comparison with null is not true in SQL.
    statement.executeWaiting(QStringLiteral("select areacode from sys_countries where areacode != ''"));
    QSet<QString> codes;
    ZrSqlVariantList row;
    while (statement.fetchRow(row))
        codes.insert(row.at(0).asString());
    return codes;
}

QSet<QString> GetCityCodes(const int &countryId)
{
    // Creates an empty entry for a new country. An empty set counts as not read yet, so a country
    // without codes is queried again on each call.
    QSet<QString> &codes = cityCodeCache()[countryId];
    if (!codes.isEmpty())
        return codes;
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database) {
        ZR_LOG(s_logger, ZrLogger::Warning, "GetCityCodes", QStringLiteral("No data database, CountryId: %1"), countryId);
        return codes;
    }
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*database, transaction);
    statement.prepareWaiting(
        QStringLiteral("select phonecode from SYS_NATIONAL_PHONECODE where country_id = ? order by phonecode desc"));
    statement.setParam(0, ZrSqlVariant(countryId));
    statement.executeWaiting();
    // Filled apart from the cache, so an exception while reading leaves the entry empty and not
    // half filled.
    QSet<QString> read;
    ZrSqlVariantList row;
    while (statement.fetchRow(row))
        read.insert(row.at(0).asString());
    codes = read;
    return codes;
}
