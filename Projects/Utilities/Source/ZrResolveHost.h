#pragma once

#include "ZrUtilitiesExport.h"

#include <QString>

// Replaces host names by address texts before server names and connection strings reach
// the database client. None of these functions throws or logs.

// The first address of the trimmed host, IPv4 preferred; an address literal comes back as
// it is, a name without addresses comes back trimmed.
ZRUTILITIES_EXPORT QString ZrResolveHost(const QString &host);

// The trimmed connection string (host, host/port, host:path, host/port:path, an optional
// "scheme://" prefix, a host in square brackets) with its host part resolved.
ZRUTILITIES_EXPORT QString ZrResolveFirebirdHostInConnectionString(const QString &connectionString);

// Switches the replacement in connection strings off for the whole process.
ZRUTILITIES_EXPORT void SetResolveHostDisabled(bool disabled);
ZRUTILITIES_EXPORT bool GetResolveHostDisabled();
