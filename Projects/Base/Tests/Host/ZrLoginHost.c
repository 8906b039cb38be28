/* Loads ZrBase by the path given as the first argument, makes a login object through the plain
   factory and uses it as a foreign caller does: through its table of functions only. The exit
   code is the number of failed checks. */
#include "ZrHostChecks.h"

#include <string.h>

typedef struct
{
    unsigned int data1;
    unsigned short data2;
    unsigned short data3;
    unsigned char data4[8];
} Id;

typedef struct Login
{
    void **functions;
} Login;

typedef int (*CreateFunction)(Login **);
typedef int (*QueryFunction)(Login *, const Id *, void **);
typedef int (*CountFunction)(Login *);

static int query(Login *login, const Id *id, void **result)
{
    return ((QueryFunction)login->functions[0])(login, id, result);
}

static int addRef(Login *login)
{
    return ((CountFunction)login->functions[1])(login);
}

static int release(Login *login)
{
    return ((CountFunction)login->functions[2])(login);
}

int main(int argc, char **argv)
{
    static const Id loginId = {0, 0, 0, {0xAB, 0xCD, 0, 0, 0, 0, 0, 1}};
    Id otherId;
    void *library;
    int exitCode = 0;
    CreateFunction create;
    Login *login = NULL;
    void *found = NULL;

    library = openBase(argc, argv, &exitCode);
    if (!library)
        return exitCode;
    create = (CreateFunction)dlsym(library, "ZrLoginCreate");
    if (!create) {
        printf("missing ZrLoginCreate\n");
        return 102;
    }

    check(create(NULL) == 1, "a null result gives 1");
    check(create(&login) == 0 && login != NULL, "a new object");
    if (!login)
        return failures;
    check(addRef(login) == 2, "addRef counts from the creator's reference");
    check(query(login, &loginId, &found) == 0 && found == (void *)login, "the login id answers the object");
    memcpy(&otherId, &loginId, sizeof otherId);
    otherId.data4[7] = 2;
    found = NULL;
    check(query(login, &otherId, &found) == 1 && found == NULL, "another id answers nothing");
    check(release(login) == 2, "release after the query's reference");
    check(release(login) == 1, "release of the added reference");
    check(release(login) == 0, "the last release");
    return failures;
}
