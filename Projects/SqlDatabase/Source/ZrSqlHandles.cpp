/*
 * Registers the handle, selector and value types with Qt by name, so that queued signals and slots
 * can carry them between threads.
 */
#include "ZrSqlHandles.h"

#include "ZrSqlException.h"
#include "ZrSqlTransactionMode.h"
#include "ZrSqlVariant.h"
#include "ZrSqlVariantList.h"

#include <QMetaType>

void zrRegisterSqlMetaTypes()
{
    // The initializer of a function-local static runs once, even with several threads calling, so
    // later calls skip the lambda.
    static const bool registered = [] {
        qRegisterMetaType<DatabaseHandle>("DatabaseHandle");
        qRegisterMetaType<TransactionHandle>("TransactionHandle");
        qRegisterMetaType<StatementHandle>("StatementHandle");
        qRegisterMetaType<EventsHandle>("EventsHandle");
        qRegisterMetaType<DatabaseInfo>("DatabaseInfo");
        qRegisterMetaType<StatementInfo>("StatementInfo");
        qRegisterMetaType<ZrSqlVariant>("ZrSqlVariant");
        qRegisterMetaType<ZrSqlVariantList>("ZrSqlVariantList");
        // A second name for the same type: queued connections look up argument types by the name
        // written in the signature.
        qRegisterMetaType<ZrSqlVariantList>("ZrSqlRow");
        qRegisterMetaType<ZrSqlTransactionMode>("ZrSqlTransactionMode");
        // Queued requests carry a null exception pointer.
        qRegisterMetaType<ZrSqlException *>("ZrSqlException*");
        return true;
    }();
    Q_UNUSED(registered)
}

namespace {
// Registers the metatypes when the library is loaded.
struct MetaTypeRegistration
{
    MetaTypeRegistration() { zrRegisterSqlMetaTypes(); }
} s_metaTypeRegistration;
} // namespace
