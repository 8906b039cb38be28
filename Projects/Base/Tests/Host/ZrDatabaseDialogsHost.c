/* Loads ZrBase by the path given as the first argument and takes the entries named by the further
   arguments by their plain names, as a host written in C finds them; without further arguments,
   the database statistics and database selection entries. Prints one line per entry; the exit
   code is the number of missing entries. */
#include <dlfcn.h>
#include <stdio.h>

static const char *const s_defaultEntries[] = {
    "ZrShowDatabaseStatisticDialog",
    "SelectDatabaseDialog",
    "TestDatabaseConnection",
};

int main(int argc, char **argv)
{
    if (argc < 2) {
        printf("usage: %s libZrBase.so [entry...]\n", argv[0]);
        return 100;
    }
    const char *const *entries = s_defaultEntries;
    size_t count = sizeof s_defaultEntries / sizeof s_defaultEntries[0];
    if (argc > 2) {
        entries = (const char *const *)(argv + 2);
        count = (size_t)(argc - 2);
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        printf("cannot load: %s\n", dlerror());
        return 100;
    }
    int missing = 0;
    for (size_t i = 0; i < count; ++i) {
        dlerror();
        void *entry = dlsym(library, entries[i]);
        const char *error = dlerror();
        if (entry && !error) {
            printf("found: %s\n", entries[i]);
        } else {
            printf("missing: %s (%s)\n", entries[i], error ? error : "null");
            ++missing;
        }
    }
    printf("missing entries: %d\n", missing);
    return missing;
}
