#pragma once

#include "ZrBaseExport.h"

#include <QDateTime>
#include <QString>

// One computer registered in sys_workstations, read-only.
class ZRBASE_EXPORT ZrWorkstation
{
public:
    virtual ~ZrWorkstation();
    virtual int id() const = 0;
    virtual QString name() const = 0;
    virtual QString hostId() const = 0;
    virtual QDateTime creationDate() const = 0;
    // Invalid when the computer never logged in.
    virtual QDateTime lastLogin() const = 0;
};
