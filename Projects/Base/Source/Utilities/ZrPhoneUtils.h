#pragma once

#include "ZrBaseExport.h"

#include <QSet>
#include <QString>

class ZrSqlDatabase;
class ZrSqlTransaction;

// A phone number as typed; compared by its standard canonical form.
class ZRBASE_EXPORT ZrPhoneNumber
{
public:
    explicit ZrPhoneNumber(const QString &number);
    ZrPhoneNumber(const ZrPhoneNumber &other) = default;
    ZrPhoneNumber &operator=(const ZrPhoneNumber &other) = default;

    bool operator==(const ZrPhoneNumber &other);

    // International form: "00" becomes "+", a leading "0" the local country code, and a number
    // without either gets country and area code in front. ignorePrefix (an outside-line digit)
    // is dropped first.
    QString canonical(const QString &localCountryCode, const QString &localAreaCode, const QString &ignorePrefix);
    QString standardCanonical();
    // Only "+", digits, parentheses, hyphens, slashes, vertical bars and white space.
    bool isValid() const;

private:
    QString cleanUpInvalidCharacters(QString number);

    QString m_number;
};

// The country calling codes of sys_countries that are not empty.
ZRBASE_EXPORT QSet<QString> GetCountryCodes(ZrSqlDatabase &database);
// The national area codes of a country, read once per process and country; empty (and an error
// logged) without a data connection.
ZRBASE_EXPORT QSet<QString> GetCityCodes(const int &countryId);
// The country calling code of an address or of a contact's address, by its two-letter code or
// else its country name; empty when neither is known or there is no data connection. Without a
// transaction one of their own.
ZRBASE_EXPORT QString iacFromAddress(const int addressId, ZrSqlTransaction *transaction);
ZRBASE_EXPORT QString iacFromContact(const int contactId, ZrSqlTransaction *transaction);
// The installation's country calling code ("cti.localCountryCode"), +49 when none is set.
ZRBASE_EXPORT QString iacFromSettings();
// "00", "+ " and "+00" at the front become "+".
ZRBASE_EXPORT QString normalizeInternationalPrefix(QString prefix);
