#pragma once

#include "ZrBaseExport.h"

#include <QString>

class ZrSqlTransaction;
class ZrString;

// Rewrites a phone number into the grouped notation "+49 221 4711-0" (format 1) or
// "+49 (221) 4711" (any other format but 0). A number that cannot be rewritten comes back
// unchanged. Each rewritten or rejected number is written to a log of its own kind; numbers
// already in international form are returned as they are and not logged.
ZRBASE_EXPORT QString blockPhoneNumberDin(int contactId, QString countryPrefix, const QString &number, int addressId,
                                          int format, int countryId, ZrSqlTransaction *transaction,
                                          const QString &contactName);

extern "C" {
// For hosts not built on Qt. transaction is a ZrSqlTransaction or null, windowHandle a window
// table id or 0. Closing calls: ids, format 0 and empty texts show the summary of all numbers of
// this process; ids and format -1 close silently. A transaction the call started is committed and
// deleted.
ZRBASE_EXPORT void BlockPhoneNumberDin(const int contactId, const ZrString &countryPrefix, const ZrString &number,
                                       const int addressId, const int format, const ZrString &contactName,
                                       ZrString &result, const int countryId, void *transaction, int windowHandle);
}
