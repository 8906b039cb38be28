/* Loads ZrBase by the path given as the first argument and takes the database statistics and
   database selection entries by their plain names, as a host written in C finds them. Prints one
   line per entry; the exit code is the number of missing entries. */
#include <dlfcn.h>
#include <stdio.h>

static const char *const s_entries[] = {
    "ZrShowDatabaseStatisticDialog",
    "SelectDatabaseDialog",
    "TestDatabaseConnection",
};

int main(int argc, char **argv)
{
    if (argc != 2) {
        printf("usage: %s libZrBase.so\n", argv[0]);
        return 100;
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        printf("cannot load: %s\n", dlerror());
        return 100;
    }
    int missing = 0;
    for (size_t i = 0; i < sizeof s_entries / sizeof s_entries[0]; ++i) {
        dlerror();
        void *entry = dlsym(library, s_entries[i]);
        const char *error = dlerror();
        if (entry && !error) {
            printf("found: %s\n", s_entries[i]);
        } else {
            printf("missing: %s (%s)\n", s_entries[i], error ? error : "null");
            ++missing;
        }
    }
    printf("missing entries: %d\n", missing);
    return missing;
}
