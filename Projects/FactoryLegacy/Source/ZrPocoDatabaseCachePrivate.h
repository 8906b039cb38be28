#pragma once

#include "ZrFactoryLegacyExport.h"

#include <QObject>
#include <QSharedPointer>

class ZrNotifications;
class ZrPocoRepository;

// The state of a cache of POCOs over a repository and its notifications; no behaviour yet.
class ZRFACTORYLEGACY_EXPORT ZrPocoDatabaseCachePrivate : public QObject
{
    Q_OBJECT

public:
    ZrPocoDatabaseCachePrivate();
    ~ZrPocoDatabaseCachePrivate() override;

    QSharedPointer<ZrPocoRepository> repository;
    QSharedPointer<ZrNotifications> notifications;
    bool loaded = false;
    bool enabled = true;
};
