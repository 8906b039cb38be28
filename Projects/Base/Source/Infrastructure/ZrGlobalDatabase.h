#pragma once

#include "ZrBaseExport.h"

#include "ZrSingleton.h"

#include <QObject>

class ZrGlobalDatabase;
extern template class ZRBASE_EXPORT ZrSingleton<ZrGlobalDatabase>;

// Announces that the data connection was created or removed; the database singletons discard
// themselves on either signal.
class ZRBASE_EXPORT ZrGlobalDatabase : public QObject, public ZrSingleton<ZrGlobalDatabase>
{
    Q_OBJECT
    friend class ZrSingleton<ZrGlobalDatabase>;

public:
    ~ZrGlobalDatabase() override;

    // Only ConnectDatabaseData and DisconnectDatabaseData call these.
    void connectData1();
    void disconnectData1();

signals:
    void dataConnectionCreated();
    void dataConnectionRemoved();

private:
    ZrGlobalDatabase();
};
