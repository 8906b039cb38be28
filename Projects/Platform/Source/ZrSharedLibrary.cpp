/*
 * Wraps dlopen, dlsym and dlclose so that a failure yields null or false, sets a Windows error
 * code and keeps the loader's text per thread. A successful call does not clear the text, so it is
 * meaningful only right after a failure.
 */
#include "ZrSharedLibrary.h"

#include "ZrSystemInfo.h"
#include "ZrWindowsError.h"

#include <QFile>

#include <dlfcn.h>

namespace {

thread_local QByteArray t_lastMessage;

// The text is copied because the next loader call may overwrite dlerror's buffer; a null message
// is kept as an empty one.
void fail(uint32_t code, const char *message)
{
    t_lastMessage = message ? QByteArray(message) : QByteArray();
    ZrWindowsError::setLastError(code);
}

} // namespace

void *ZrSharedLibrary::load(const QByteArray &path)
{
    if (path.isEmpty()) {
        fail(ZrWindowsError::ModuleNotFound, "empty library path");
        return nullptr;
    }
    QByteArray absolute = path;
    if (!path.startsWith('/')) {
        const auto directory = ZrSystemInfo::programDirectory();
        if (!directory) {
            fail(ZrWindowsError::ModuleNotFound, "the program's folder is unknown");
            return nullptr;
        }
        // dlopen searches the system's folders for a name without a slash; with the folder in
        // front it names one file.
        absolute = QFile::encodeName(*directory) + '/' + path;
    }
    // RTLD_NOW makes unresolved functions fail here rather than at their first call.
    void *handle = dlopen(absolute.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        fail(ZrWindowsError::ModuleNotFound, dlerror());
    return handle;
}

void *ZrSharedLibrary::symbol(void *handle, const char *name)
{
    // A null handle would mean the global scope to dlsym.
    if (!handle || !name) {
        fail(ZrWindowsError::ProcedureNotFound, "no library or no name");
        return nullptr;
    }
    // Drops any older error, so that the text fetched below belongs to this lookup.
    dlerror();
    void *address = dlsym(handle, name);
    if (!address)
        fail(ZrWindowsError::ProcedureNotFound, dlerror());
    return address;
}

bool ZrSharedLibrary::unload(void *handle)
{
    if (!handle) {
        fail(ZrWindowsError::InvalidHandle, "no library");
        return false;
    }
    if (dlclose(handle) != 0) {
        fail(ZrWindowsError::InvalidHandle, dlerror());
        return false;
    }
    return true;
}

QByteArray ZrSharedLibrary::lastLoaderMessage()
{
    return t_lastMessage;
}
