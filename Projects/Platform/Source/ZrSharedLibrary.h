#pragma once

#include "ZrPlatformExport.h"

#include <QByteArray>

// Loading shared libraries and binding their symbols by name. A relative path is taken
// relative to the running program's folder, never searched for along the system's library
// path or the working directory. Failures leave 126 (module not found) or 127 (procedure
// not found) in the calling thread's last error.
namespace ZrSharedLibrary {

// Loads the library (one more reference when it is loaded already); null on failure.
ZRPLATFORM_EXPORT void *load(const QByteArray &path);

// The address of the named symbol, or null; a null handle finds nothing.
ZRPLATFORM_EXPORT void *symbol(void *handle, const char *name);

// Drops one reference of a library returned by load.
ZRPLATFORM_EXPORT bool unload(void *handle);

// The loader's text about the calling thread's last failure.
ZRPLATFORM_EXPORT QByteArray lastLoaderMessage();

} // namespace ZrSharedLibrary
