/* Loads ZrBase by the path given as the first argument and ZrControls by the second, and finds
   every exported create function by its plain name, as a host outside Qt does. Without the Qt
   application object the functions that make widgets give nothing; the window position and the
   two lock containers need no widgets: they are made and freed through their function tables.
   The exit code is the number of failed checks. */
#include "ZrHostChecks.h"

typedef struct Object
{
    void **functions;
} Object;

typedef Object *(*CreateFunction)(void);
typedef void (*DeleteObjectFunction)(Object *);

static const char *const baseWidgetCreates[] = {
    "ZrConfirmationAndFinalWindowsSettingsViewContainerCreate",
    "ZrRightsWidgetContainerCreate",
    "ZrUserManagementWinCreate",
};
static const char *const baseObjectCreates[] = {"ZrLockInfoContainerCreate", "ZrLockObjectContainerCreate"};
static const char *const baseListCreates[] = {"ZrIntListInterfaceCreate", "ZrStringListInterfaceCreate",
                                              "ZrListUserInterfaceCreate"};
static const char *const controlsWidgetCreates[] = {
    "ZrEditInterfaceCreate", "ZrHtmlLabelInterfaceCreate", "ZrWebViewInterfaceCreate", "ZrWinLineEditCreate"};

#define COUNT(array) (sizeof(array) / sizeof((array)[0]))

/* Makes an object and frees it through the first entry of its table, deleteObject. */
static void makeAndFree(CreateFunction create, const char *name)
{
    Object *object = create();
    check(object != NULL, name);
    if (object)
        ((DeleteObjectFunction)object->functions[0])(object);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    size_t i;
    void *base = openBase(argc, argv, &exitCode);
    void *controls;
    if (!base)
        return exitCode;
    if (argc < 3) {
        fprintf(stderr, "usage: %s <libZrBase.so> <libZrControls.so>\n", argv[0]);
        return 100;
    }
    controls = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    if (!controls) {
        fprintf(stderr, "%s\n", dlerror());
        return 101;
    }

    for (i = 0; i < COUNT(baseWidgetCreates); ++i) {
        CreateFunction create = (CreateFunction)entry(base, baseWidgetCreates[i]);
        if (create)
            check(create() == NULL, baseWidgetCreates[i]);
    }
    for (i = 0; i < COUNT(baseObjectCreates); ++i) {
        CreateFunction create = (CreateFunction)entry(base, baseObjectCreates[i]);
        if (create)
            makeAndFree(create, baseObjectCreates[i]);
    }
    for (i = 0; i < COUNT(baseListCreates); ++i)
        entry(base, baseListCreates[i]);
    for (i = 0; i < COUNT(controlsWidgetCreates); ++i) {
        CreateFunction create = (CreateFunction)entry(controls, controlsWidgetCreates[i]);
        if (create)
            check(create() == NULL, controlsWidgetCreates[i]);
    }
    {
        CreateFunction create = (CreateFunction)entry(controls, "ZrWindowPositionCreate");
        if (create)
            makeAndFree(create, "ZrWindowPositionCreate");
    }
    /* The create functions are the library's own: neither is found in the other library. */
    check(dlsym(controls, "ZrUserManagementWinCreate") == NULL, "no ZrBase entry in ZrControls");
    dlclose(controls);
    printf("%d failed\n", failures);
    return failures;
}
