/* The parts every C host program shares: it loads ZrBase by the path given as its first argument,
   counts failed checks and missing entries, and exits with their number. */
#pragma once

#include <dlfcn.h>
#include <stdio.h>

static int failures = 0;

static inline void check(int ok, const char *what)
{
    if (!ok) {
        printf("failed: %s\n", what);
        ++failures;
    }
}

/* The entry of that plain name; a missing one counts as a failure. */
static inline void *entry(void *library, const char *name)
{
    void *found = dlsym(library, name);
    if (!found) {
        printf("missing: %s\n", name);
        ++failures;
    }
    return found;
}

/* The library named by the first argument; NULL, with the exit code in *exitCode, when there is
   none or it does not load. */
static inline void *openBase(int argc, char **argv, int *exitCode)
{
    void *library;
    if (argc < 2) {
        fprintf(stderr, "usage: %s <libZrBase.so>\n", argv[0]);
        *exitCode = 100;
        return NULL;
    }
    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        *exitCode = 101;
    }
    return library;
}
