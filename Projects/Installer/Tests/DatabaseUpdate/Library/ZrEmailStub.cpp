// Stand-in of the e-mail library for the database update tests: its export writes one row into
// the table MARKER through the open database it is handed, naming the working directory.
#include "ZrSqlDatabase.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QDir>

extern "C" {

#ifndef ZR_STUB_WITHOUT_EXPORT
__attribute__((visibility("default"))) int ImportSystemCertificates(void *database)
{
    auto &db = *static_cast<ZrSqlDatabase *>(database);
    ZrSqlTransaction transaction(db, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    transaction.startWaiting();
    ZrSqlStatement statement(db, transaction);
    statement.executeWaiting(QStringLiteral("INSERT INTO marker (v) VALUES (?)"),
                             ZrSqlVariantList{ZrSqlVariant(QStringLiteral("certificates in ") + QDir::currentPath())});
    transaction.commitWaiting();
    return 1;
}
#else
__attribute__((visibility("default"))) int SomethingElse()
{
    return 0;
}
#endif
}
