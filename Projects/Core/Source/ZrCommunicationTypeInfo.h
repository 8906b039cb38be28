#pragma once

#include "ZrCoreExport.h"

#include <QString>

// One communication type (phone, fax, e-mail, ...) as the application knows it. The core only
// needs its display name; the full description is given by the application's implementation.
class ZRCORE_EXPORT ZrCommunicationTypeInfo
{
public:
    virtual ~ZrCommunicationTypeInfo();

    // The name shown to users, such as "E-Mail privat".
    virtual QString displayName() const = 0;
};
