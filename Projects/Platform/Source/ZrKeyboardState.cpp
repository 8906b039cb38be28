#include "ZrKeyboardState.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>

#include <dlfcn.h>

namespace {

// The part of libX11's keyboard interface used here, declared by its documented layout so the
// build needs no X headers.
struct Display;
struct XkbStateRec
{
    unsigned char group;
    unsigned char locked_group;
    unsigned short base_group;
    unsigned short latched_group;
    unsigned char mods;
    unsigned char base_mods;
    unsigned char latched_mods;
    unsigned char locked_mods;
    unsigned char compat_state;
    unsigned char grab_mods;
    unsigned char compat_grab_mods;
    unsigned char lookup_mods;
    unsigned char compat_lookup_mods;
    unsigned short ptr_buttons;
};
constexpr unsigned int kUseCoreKeyboard = 0x0100;
constexpr unsigned char kLockMask = 1 << 1;

using OpenDisplay = Display *(*)(const char *);
using GetState = int (*)(Display *, unsigned int, XkbStateRec *);

// The library and one connection for the life of the process; null when either is missing.
struct Connection
{
    Connection()
    {
        if (qgetenv("DISPLAY").isEmpty())
            return;
        void *library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        auto open = reinterpret_cast<OpenDisplay>(dlsym(library, "XOpenDisplay"));
        getState = reinterpret_cast<GetState>(dlsym(library, "XkbGetState"));
        if (open && getState)
            display = open(nullptr);
    }

    Display *display = nullptr;
    GetState getState = nullptr;
    QMutex mutex;
};

Connection &connection()
{
    static Connection s_connection;
    return s_connection;
}

} // namespace

namespace ZrKeyboardState {

bool capsLockOn()
{
    Connection &x = connection();
    if (!x.display)
        return false;
    QMutexLocker locker(&x.mutex);
    XkbStateRec state {};
    // 0 is Success.
    if (x.getState(x.display, kUseCoreKeyboard, &state) != 0)
        return false;
    return (state.locked_mods & kLockMask) != 0;
}

} // namespace ZrKeyboardState
