/* A host that is not built on Qt or C++: it loads the libraries by path, takes the plain
   entries by name and calls the objects through their virtual tables only. Prints what it
   reads; the exit code is the number of failed checks. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Opaque to C; the one thing used of an object is its first word, the pointer to its virtual
   table. */
typedef void *Object;

static int s_failures = 0;

/* A failed check is counted and the run goes on, so that one run can report several. */
static void check(int condition, const char *what)
{
    if (!condition) {
        ++s_failures;
        printf("FAILED: %s\n", what);
    }
}

/* The function in a slot of an object's virtual table. */
static void *slot(Object object, int index)
{
    /* Under this ABI the object begins with the address of its table, so one read finds the table
       and an index finds the function. */
    void **table = *(void ***)object;
    return table[index];
}

/* Ends the run with 100 when a name is missing, since the callers use the result at once without
   testing it. */
static void *entry(void *library, const char *name)
{
    void *function = dlsym(library, name);
    if (!function) {
        printf("missing entry: %s\n", name);
        exit(100);
    }
    return function;
}

/* Virtual table slots: two for the destructor (complete and deleting) under this ABI. */
enum {
    /* The numbers follow the declaration order of the virtual functions, so they must change with
       the interfaces: a function inserted ahead of resize would move EditResize from 4 to 5 and
       shift the slots after it. */
    AppDeleteObject = 0,
    AppApplicationType = 5,
    AppProcessEvents = 7,

    EditSetNativeParent = 3,
    EditResize = 4,
    EditOnKeyDown = 5,
    EditSetOnKeyDown = 6,
    EditMinimumSizeHint = 9,
    EditSetSelf = 10,
    EditIsCtrlVisible = 12,
    EditText = 14,
    EditSetText = 15,

    PositionDeleteObject = 0,
    PositionEnsureVisibleWindow = 3,

    WinDeleteObject = 0,
    WinSetParentWindow = 3,
    WinResize = 4,
    WinShow = 5,
    WinIsVisible = 10,
    WinSetVisible = 11
};

/* The key goes by pointer so that the callback can replace it; the modifiers are plain bits in an
   int. */
typedef void (*KeyDown)(Object sender, void *userData, int *key, int modifiers);

/* Only registered and read back here, as no key is sent to the edit. */
static void onKeyDown(Object sender, void *userData, int *key, int modifiers)
{
    (void)sender;
    (void)userData;
    (void)modifiers;
    *key = 0;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        printf("usage: %s libZrBase.so libZrControls.so\n", argv[0]);
        return 100;
    }
    /* The base library goes first and with RTLD_GLOBAL, which lets the second one resolve symbols
       from it. RTLD_NOW makes an unresolved symbol fail here instead of at a later call. */
    void *base = dlopen(argv[1], RTLD_NOW | RTLD_GLOBAL);
    /* Stays NULL if the base library failed, so one test covers both and dlerror() still describes
       the first failure. */
    void *controls = base ? dlopen(argv[2], RTLD_NOW | RTLD_GLOBAL) : NULL;
    if (!controls) {
        printf("dlopen: %s\n", dlerror());
        return 100;
    }

    Object (*applicationCreate)(int, char **, int) = (Object(*)(int, char **, int))entry(base, "ZrApplicationCreate");
    /* Created before the controls, because Qt widgets need an application object. */
    Object application = applicationCreate(argc, argv, 4 /* installer */);
    check(application != NULL, "application");
    /* The object is passed as an ordinary first argument, which is where this ABI expects "this".
       The slot is an untyped pointer, so the cast has to spell out the full signature. */
    int type = ((int (*)(Object))slot(application, AppApplicationType))(application);
    printf("application type: %d\n", type);

    /* An edit through its virtual table. */
    Object (*editCreate)(void) = (Object(*)(void))entry(controls, "ZrEditInterfaceCreate");
    void (*editDelete)(Object) = (void (*)(Object))entry(controls, "ZrEditInterfaceDelete");
    Object edit = editCreate();
    check(edit != NULL, "edit");
    int self = 42;
    ((void (*)(Object, void *))slot(edit, EditSetSelf))(edit, &self);
    ((void (*)(Object, KeyDown, void *))slot(edit, EditSetOnKeyDown))(edit, onKeyDown, NULL);
    check(((KeyDown(*)(Object))slot(edit, EditOnKeyDown))(edit) == onKeyDown, "key-down callback kept");
    ((void (*)(Object, void *, void *, int, int))slot(edit, EditSetNativeParent))(edit, NULL, NULL, 120, 22);
    ((void (*)(Object, const char *))slot(edit, EditSetText))(edit, "abc \xC3\xA4");
    /* A null buffer asks for the size needed. The text is 4 bytes for "abc " and 2 for the umlaut,
       so with the terminator the answer is 7. */
    int size = ((int (*)(Object, char *, int))slot(edit, EditText))(edit, NULL, 0);
    printf("edit text size: %d\n", size);
    char text[16];
    /* Filled with 'x' so that a missing terminator would show in the comparison. */
    memset(text, 'x', sizeof text);
    int copied = ((int (*)(Object, char *, int))slot(edit, EditText))(edit, text, size);
    printf("edit text: %s (%d)\n", text, copied);
    check(strcmp(text, "abc \xC3\xA4") == 0, "text read back byte for byte");
    ((int (*)(Object, char *, int))slot(edit, EditText))(edit, text, 3);
    /* A buffer size of 3 leaves room for two bytes and the terminator: "ab". */
    printf("edit text cut: %s\n", text);
    int width = 0;
    int height = 0;
    ((void (*)(Object, int *, int *))slot(edit, EditMinimumSizeHint))(edit, &width, &height);
    check(width > 0 && height > 0, "minimum size hint");
    ((void (*)(Object, int, int))slot(edit, EditResize))(edit, 1, 1);
    printf("edit visible: %d\n", ((int (*)(Object))slot(edit, EditIsCtrlVisible))(edit));
    editDelete(edit);
    /* The delete entry has to accept NULL. */
    editDelete(NULL);

    /* The waiting window. */
    void (*start)(void) = (void (*)(void))entry(controls, "ZrStartBackgroundAnimation");
    void (*stop)(void) = (void (*)(void))entry(controls, "ZrStopBackgroundAnimation");
    /* Starts and stops are doubled to show that repeating either one does no harm. */
    start();
    start();
    stop();
    stop();

    /* A window position object, released by itself. */
    Object (*positionCreate)(void) = (Object(*)(void))entry(controls, "ZrWindowPositionCreate");
    Object position = positionCreate();
    check(position != NULL, "window position");
    ((void (*)(Object, void *))slot(position, PositionEnsureVisibleWindow))(position, NULL);
    ((void (*)(Object))slot(position, PositionDeleteObject))(position);

    /* The ready-made line edit. */
    Object (*lineEditCreate)(void) = (Object(*)(void))entry(controls, "ZrWinLineEditCreate");
    void (*lineEditDelete)(Object) = (void (*)(Object))entry(controls, "ZrWinLineEditDelete");
    Object lineEdit = lineEditCreate();
    check(lineEdit != NULL, "line edit");
    ((void (*)(Object, void *))slot(lineEdit, WinSetParentWindow))(lineEdit, NULL);
    ((void (*)(Object, int, int))slot(lineEdit, WinResize))(lineEdit, 150, 24);
    ((void (*)(Object))slot(lineEdit, WinShow))(lineEdit);
    printf("line edit visible: %d\n", ((int (*)(Object))slot(lineEdit, WinIsVisible))(lineEdit));
    ((void (*)(Object, int))slot(lineEdit, WinSetVisible))(lineEdit, 2);
    /* The parameter is an int, so a host may pass values other than 0 and 1; the result for 2 is
       printed, not checked. */
    printf("line edit visible after 2: %d\n", ((int (*)(Object))slot(lineEdit, WinIsVisible))(lineEdit));
    /* The controls go before the application, which handles its events once more and is deleted
       last. */
    lineEditDelete(lineEdit);

    ((void (*)(Object))slot(application, AppProcessEvents))(application);
    ((void (*)(Object))slot(application, AppDeleteObject))(application);
    printf("failures: %d\n", s_failures);
    return s_failures;
}
