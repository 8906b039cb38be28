/* Loads ZrBase by the path given as the first argument, takes the user picker's entry and the
   list functions by their plain names and uses the lists as a foreign caller does: through their
   tables of functions only (count, at, append, clear). The exit code is the number of failed
   checks. */
#include "ZrHostChecks.h"

typedef struct List
{
    void **functions;
} List;

typedef List *(*CreateFunction)(void);
typedef void (*DeleteFunction)(List *);
typedef int (*CountFunction)(List *);
typedef void *(*AtFunction)(List *, int);
typedef void (*AppendIntFunction)(List *, int);
typedef void (*ClearFunction)(List *);
typedef void (*ShowSelectUserFunction)(void *, List *, List *, _Bool, _Bool);

int main(int argc, char **argv)
{
    int exitCode = 0;
    void *library = openBase(argc, argv, &exitCode);
    if (!library)
        return exitCode;
    CreateFunction createUsers = (CreateFunction)entry(library, "ZrListUserInterfaceCreate");
    DeleteFunction deleteUsers = (DeleteFunction)entry(library, "ZrListUserInterfaceDelete");
    CreateFunction createInts = (CreateFunction)entry(library, "ZrIntListInterfaceCreate");
    DeleteFunction deleteInts = (DeleteFunction)entry(library, "ZrIntListInterfaceDelete");
    ShowSelectUserFunction showSelectUser = (ShowSelectUserFunction)entry(library, "ShowSelectUser");
    if (failures)
        return failures;

    List *users = createUsers();
    List *ids = createInts();
    check(users && ids, "new lists");
    if (!users || !ids)
        return failures;
    check(((CountFunction)users->functions[0])(users) == 0, "a new user list is empty");
    check(((AtFunction)users->functions[1])(users, 0) == NULL, "at 0 of an empty list is null");
    ((AppendIntFunction)ids->functions[2])(ids, 7);
    ((AppendIntFunction)ids->functions[2])(ids, 9);
    check(((CountFunction)ids->functions[0])(ids) == 2, "two appended ids");
    int *second = (int *)((AtFunction)ids->functions[1])(ids, 1);
    check(second && *second == 9, "at 1 is the second id");
    check(((AtFunction)ids->functions[1])(ids, 2) == NULL, "at past the end is null");
    /* Without a result list the picker is not shown. */
    showSelectUser(NULL, NULL, ids, 1, 0);
    ((ClearFunction)ids->functions[3])(ids);
    check(((CountFunction)ids->functions[0])(ids) == 0, "cleared");
    deleteUsers(users);
    deleteInts(ids);
    deleteUsers(NULL);
    printf("%d failed\n", failures);
    return failures;
}
