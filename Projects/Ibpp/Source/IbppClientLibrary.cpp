/*
 * Loads the Firebird client library at run time, binds its functions into one table and turns its
 * status vectors into exceptions. The first call of api searches the configured folders, then the
 * system's default places, under a mutex; later calls only read an atomic flag. Unloading is
 * refused while objects of the layer exist. The integer helpers decode and build the byte buffers
 * that the other classes exchange with the server.
 */
#include "IbppClientLibrary.h"

#include "Ibpp.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace IBPP {

namespace {

struct LibraryState
{
    std::mutex mutex;
    void *handle = nullptr;
    ClientFunctions functions;
    std::atomic<bool> loaded{false};
    std::string searchPaths;
    std::atomic<int> objects{0};
};

LibraryState &state()
{
    static LibraryState s;
    return s;
}

// Trivially destructible, so still readable by objects destroyed after the library's state.
std::atomic<bool> s_finalised{false};

void markFinalised()
{
    s_finalised = true;
}

// Both ';' and ':' separate folders, and empty entries are dropped. "/a;/b" gives the two library
// names under /a, then under /b, then the bare names, which leave the search to the loader. The
// loop runs one step past the end to flush the last folder.
std::vector<std::string> candidates(const std::string &paths)
{
    std::vector<std::string> result;
    std::string folder;
    for (size_t i = 0; i <= paths.size(); ++i) {
        if (i == paths.size() || paths[i] == ';' || paths[i] == ':') {
            if (!folder.empty()) {
                result.push_back(folder + "/libfbclient.so.2");
                result.push_back(folder + "/libfbclient.so");
            }
            folder.clear();
        } else {
            folder += paths[i];
        }
    }
    result.push_back("libfbclient.so.2");
    result.push_back("libfbclient.so");
    return result;
}

void load(LibraryState &s)
{
    std::string errors;
    for (const std::string &name : candidates(s.searchPaths)) {
        s.handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (s.handle)
            break;
        if (const char *error = dlerror())
            errors += std::string("\n") + error;
    }
    if (!s.handle)
        throw LogicException("ClientLibrary::load", "Could not load the Firebird client library" + errors);

    // Bound into a local table first, so the shared one is replaced only when every function was
    // found.
    ClientFunctions functions;
    std::string missing;
#define ZR_IBPP_BIND(name)                                                              \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(s.handle, #name)); \
    if (!functions.name)                                                                \
        missing += std::string(" ") + #name;
    ZR_IBPP_CLIENT_FUNCTIONS(ZR_IBPP_BIND)
#undef ZR_IBPP_BIND
    if (!missing.empty()) {
        dlclose(s.handle);
        s.handle = nullptr;
        throw LogicException("ClientLibrary::load", "The Firebird client library lacks:" + missing);
    }
    s.functions = functions;
    // Set after the table is filled, because api reads this flag without the lock. When load
    // throws, it stays false and the next call tries again.
    s.loaded = true;
    // Exit handlers run in the reverse order of their registration: this one runs right before
    // the statics that the library made while it was loaded are destroyed.
    std::atexit(markFinalised);
}

} // namespace

const ClientFunctions &ClientLibrary::api()
{
    LibraryState &s = state();
    if (!s.loaded) {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Tested again under the lock, since another thread may have loaded the library while this
        // one waited.
        if (!s.loaded)
            load(s);
    }
    return s.functions;
}

void ClientLibrary::setSearchPaths(const std::string &paths)
{
    LibraryState &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Takes effect at the next load; a library already loaded stays in use.
    s.searchPaths = paths;
}

bool ClientLibrary::unload()
{
    LibraryState &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.loaded)
        return true;
    if (s.objects > 0)
        return false;
    // The client library is shut down while its code is still mapped; dlclose may remove that
    // code.
    s.functions.fb_shutdown(0, fb_shutrsn_app_stopped);
    s.loaded = false;
    s.functions = ClientFunctions();
    dlclose(s.handle);
    s.handle = nullptr;
    return true;
}

bool ClientLibrary::finalised()
{
    return s_finalised;
}

void ClientLibrary::objectCreated()
{
    ++state().objects;
}

void ClientLibrary::objectDestroyed()
{
    --state().objects;
}

bool ClientLibrary::failed(const ISC_STATUS *status)
{
    // A first element of 1 introduces an engine code, and a code of zero there means success,
    // possibly with warnings.
    return status[0] == 1 && status[1] > 0;
}

void ClientLibrary::check(const ISC_STATUS *status, const char *context, const char *message)
{
    if (!failed(status))
        return;
    const ClientFunctions &f = api();
    const int sqlCode = static_cast<int>(f.isc_sqlcode(status));
    const int engineCode = static_cast<int>(status[1]);
    std::string text;
    char line[1024];
    const ISC_STATUS *cursor = status;
    // Each call writes one message and moves the cursor on, until it returns 0; the messages are
    // joined with line breaks.
    while (f.fb_interpret(line, sizeof line, &cursor) > 0) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    throw SQLException(context, message, sqlCode, engineCode, text);
}

// Starts at the highest byte: 00 10 00 00 gives 4096. Two-byte values are sign-extended, so FF FF
// gives -1, while a single byte FF gives 255. A length of 0 gives 0.
int readInteger(const char *data, int length)
{
    uint32_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[i]);
    if (length == 2)
        return static_cast<int16_t>(value);
    return static_cast<int32_t>(value);
}

// Writes the lowest byte first: 4096 with length 4 becomes 00 10 00 00.
void appendInteger(std::string &buffer, uint32_t value, int length)
{
    for (int i = 0; i < length; ++i)
        buffer += static_cast<char>((value >> (8 * i)) & 0xff);
}

void ClientLibSearchPaths(const std::string &paths)
{
    ClientLibrary::setSearchPaths(paths);
}

bool UnloadClientLibrary()
{
    return ClientLibrary::unload();
}

} // namespace IBPP
