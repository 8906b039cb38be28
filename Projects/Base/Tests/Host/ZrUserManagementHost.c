/* Loads ZrBase by the path given as the first argument and takes the user management container's
   factory, the user picker's entry and the project functions by their plain names, as a host
   outside Qt does. Without the Qt application object and the data connection the factory gives
   no container, the picker without a result list shows nothing and the usage check answers "in
   use" (2). The exit code is the number of failed checks. */
#include "ZrHostChecks.h"

typedef void *(*CreateFunction)(void);
typedef void (*ShowSelectUserFunction)(void *, void *, void *, _Bool, _Bool);
typedef int (*UsageFunction)(int, int);
typedef int (*MarkFunction)(void *, int);

int main(int argc, char **argv)
{
    int exitCode = 0;
    void *library = openBase(argc, argv, &exitCode);
    if (!library)
        return exitCode;
    CreateFunction create = (CreateFunction)entry(library, "ZrUserManagementWinCreate");
    ShowSelectUserFunction showSelectUser = (ShowSelectUserFunction)entry(library, "ShowSelectUser");
    UsageFunction usage = (UsageFunction)entry(library, "GetProjectUsageStatusForeign");
    MarkFunction mark = (MarkFunction)entry(library, "MarkProjectAsDeletedForeign");
    if (failures)
        return failures;
    /* The mark function builds its window over the host's, which needs the Qt application object:
       it is only found here. */
    (void)mark;

    check(create() == NULL, "no container without the Qt application object");
    showSelectUser(NULL, NULL, NULL, 1, 0);
    check(usage(1, 0) == 2, "a failed usage check answers in use");
    printf("%d failed\n", failures);
    return failures;
}
