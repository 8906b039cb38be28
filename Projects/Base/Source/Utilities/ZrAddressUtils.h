#pragma once

#include "ZrBaseExport.h"

#include <QString>

class ZrSqlDatabase;

// The one-line caption of an address: first, second and third part; with twoParts second then
// first, or first alone with firstOnly. Parts are trimmed, empty ones left out.
ZRBASE_EXPORT QString BuildAddressCaption(const QString &first, const QString &second, const QString &third,
                                          bool twoParts, bool firstOnly);

// Splits a contact's full name by the salutations, titles and suffixes the database knows.
// Outputs the name does not fill keep the caller's values.
ZRBASE_EXPORT void ExtractContactNameParts(ZrSqlDatabase &database, const QString &fullName, QString &firstName,
                                           QString &salutation, QString &title, QString &middleNames,
                                           QString &lastName, QString &suffix);
