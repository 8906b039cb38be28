// Stand-in of the CAD master-data library for the first-start tests: records its calls in the
// file named by ZR_CAD_STUB_LOG and answers 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

// Opens and closes the log on each call, so every line is written out before the caller goes on.
// Without the variable, or when the file cannot be opened, nothing is recorded.
void record(const char *line)
{
    const char *path = std::getenv("ZR_CAD_STUB_LOG");
    if (!path)
        return;
    if (FILE *file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line);
        std::fclose(file);
    }
}

} // namespace

extern "C" {

#ifndef ZR_STUB_WITHOUT_INITIALIZE_PATHS
__attribute__((visibility("default"))) int InitializePaths()
{
    // A directory that does not fit makes getcwd fail and is logged as "?".
    char directory[4096] = {};
    if (!::getcwd(directory, sizeof directory - 1))
        std::strcpy(directory, "?");
    char line[4200];
    std::snprintf(line, sizeof line, "InitializePaths cwd=%s", directory);
    record(line);
    return 0;
}
#endif

__attribute__((visibility("default"))) int RefreshSymbolTable(const char *database, const char *user,
                                                              const char *password, void *progMeter)
{
    // The password itself stays out of the log: null and empty both become "empty", anything else
    // "given".
    char line[4200];
    std::snprintf(line, sizeof line, "RefreshSymbolTable database=%s user=%s password=%s meter=%s", database, user,
                  password && *password ? "given" : "empty", progMeter ? "given" : "null");
    record(line);
    return 1;
}
}
