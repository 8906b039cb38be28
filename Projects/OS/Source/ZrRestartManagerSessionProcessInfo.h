/*
 * Carries the details of one blocking process as plain values, filled in by the session's query
 * and handed out in a vector. A default-constructed record holds zeros, empty strings and an
 * invalid start time.
 */
#pragma once

#include "ZrOSExport.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <cstdint>

// One process that holds a file of a Restart Manager session.
class ZROS_EXPORT ZrRestartManagerSessionProcessInfo
{
public:
    ZrRestartManagerSessionProcessInfo();
    ZrRestartManagerSessionProcessInfo(const ZrRestartManagerSessionProcessInfo &other);
    ZrRestartManagerSessionProcessInfo(ZrRestartManagerSessionProcessInfo &&other) noexcept;
    ZrRestartManagerSessionProcessInfo &operator=(const ZrRestartManagerSessionProcessInfo &other);
    ZrRestartManagerSessionProcessInfo &operator=(ZrRestartManagerSessionProcessInfo &&other) noexcept;
    ~ZrRestartManagerSessionProcessInfo();

    uint32_t processId = 0;
    QDateTime startTime; // UTC
    QString appName;
    QString serviceShortName;
    QString executablePath;
    int32_t applicationType = 0;
    uint32_t appStatus = 0;
    uint32_t sessionId = 0;
    bool restartable = false;
};

using ZrRestartManagerSessionProcessInfos = QVector<ZrRestartManagerSessionProcessInfo>;

// Lets the whole list travel in a QVariant. The macro specialises a Qt template and so must stand
// outside any namespace.
Q_DECLARE_METATYPE(ZrRestartManagerSessionProcessInfos)
