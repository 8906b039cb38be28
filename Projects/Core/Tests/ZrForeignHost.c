/*
 * Opens a shared library and reaches its exported functions by name, casting each address to a
 * function type spelled out at the place of use. zrHostOpen has to succeed first, because the
 * other calls find their function through the handle it stores. A failed open or lookup leaves a
 * text for zrHostError, and the activation callback leaves its id for zrHostLastActivatedId. This
 * state is static and unlocked, one set per process.
 */
#include "ZrForeignHost.h"

#include <dlfcn.h>
#include <stdbool.h>
#include <stddef.h>

static void *s_library = NULL;
static const char *s_error = "";
static unsigned int s_activatedId = 0;

/* A missing name becomes the error text itself. Only the pointer is kept, so the name must outlive
   a later zrHostError call. */
static void *symbol(const char *name)
{
    if (!s_library) {
        s_error = "library not open";
        return NULL;
    }
    void *found = dlsym(s_library, name);
    if (!found)
        s_error = name;
    return found;
}

/* The callback type has no context argument, so the id can only be passed on through static state. */
static void activateForm(unsigned int handleId)
{
    s_activatedId = handleId;
}

int zrHostOpen(const char *libraryPath)
{
    /* RTLD_NOW makes unresolved functions fail here instead of at a later call, and RTLD_GLOBAL
       offers the library's symbols to libraries loaded afterwards. */
    s_library = dlopen(libraryPath, RTLD_NOW | RTLD_GLOBAL);
    if (!s_library) {
        s_error = dlerror();
        return -1;
    }
    return 0;
}

const char *zrHostError(void)
{
    return s_error;
}

/* A failed lookup gives 0 here, since the unsigned result has no room for a negative value. */
unsigned int zrHostRegisterForm(unsigned int *form)
{
    typedef unsigned int (*Register)(unsigned int *, void (*)(unsigned int));
    Register function = (Register)symbol("WindowManagerRegisterDelphiFormAsWindow");
    return function ? function(form, activateForm) : 0;
}

unsigned int zrHostLastActivatedId(void)
{
    return s_activatedId;
}

int zrHostFormEvent(const char *name, unsigned int handleId)
{
    typedef void (*Event)(unsigned int);
    Event function = (Event)symbol(name);
    if (!function)
        return -1;
    function(handleId);
    return 0;
}

/* On a failed lookup *form keeps its old value. */
int zrHostFormForId(unsigned int handleId, unsigned int **form)
{
    typedef unsigned int *(*FormForId)(unsigned int);
    FormForId function = (FormForId)symbol("WindowManagerGetDelphiFormForHandleId");
    if (!function)
        return -1;
    *form = function(handleId);
    return 0;
}

int zrHostWindowCount(void)
{
    typedef int (*Count)(void);
    Count function = (Count)symbol("GetAllVisibleQWindowCount");
    return function ? function() : -1;
}

int zrHostListWindows(char **titles, int *windowIds, int *windowTypes, int capacity)
{
    typedef void (*List)(char **, int *, int *, int);
    List function = (List)symbol("GetAllVisibleQWindows");
    if (!function)
        return -1;
    function(titles, windowIds, windowTypes, capacity);
    return 0;
}

/* Widening to long long keeps -1 apart from every unsigned result: 4294967295 stays positive. */
long long zrHostWindowCall(const char *name, unsigned int windowId)
{
    typedef unsigned int (*Call)(unsigned int);
    Call function = (Call)symbol(name);
    return function ? (long long)function(windowId) : -1;
}

int zrHostSwitcherCall(const char *name)
{
    typedef void (*Call)(void);
    Call function = (Call)symbol(name);
    if (!function)
        return -1;
    function();
    return 0;
}

/* The bool arrives as 0 or 1, which leaves -1 free for a failed lookup. */
int zrHostSwitcherIsActive(void)
{
    typedef bool (*IsActive)(void);
    IsActive function = (IsActive)symbol("IsWindowSwitcherInActiveState");
    return function ? function() : -1;
}

int zrHostSwitcherKey(int type, int key, int modifiers)
{
    typedef bool (*Process)(int, int, int);
    Process function = (Process)symbol("WindowSwitcherProcessKeyEvent");
    return function ? function(type, key, modifiers) : -1;
}

int zrHostSwitcherWindowsKey(unsigned int message, unsigned long long virtualKey)
{
    typedef bool (*Process)(void *, unsigned int, unsigned long long);
    Process function = (Process)symbol("WindowSwitcherProcessWindowsKeyEvent");
    return function ? function(NULL, message, virtualKey) : -1;
}
