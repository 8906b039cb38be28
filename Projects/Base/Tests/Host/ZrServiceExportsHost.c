/* Loads ZrBase by the path given as the first argument and resolves the plain entries of the
   about window and the service views by name. The exit code is the number of names not found. */
#include <dlfcn.h>
#include <stdio.h>

int main(int argc, char **argv)
{
    static const char *const names[] = {
        "ShowAboutProgram", "ShowAboutProgramWin", "ShowAboutProgramWinFromCad", "ZrShowFaxRequestDialog",
        "ShowHotlineDialog", "ZrShowHotlineDialog",
    };
    void *library;
    int missing = 0;
    unsigned i;
    if (argc < 2) {
        fprintf(stderr, "usage: %s <libZrBase.so>\n", argv[0]);
        return 100;
    }
    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 101;
    }
    for (i = 0; i < sizeof names / sizeof names[0]; ++i) {
        if (!dlsym(library, names[i])) {
            printf("missing %s\n", names[i]);
            ++missing;
        }
    }
    return missing;
}
