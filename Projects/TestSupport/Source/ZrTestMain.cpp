#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>

// Defaults of the sanitizer runtimes for every test executable, so that a test run by CTest,
// by hand or for discovery behaves the same; the environment still overrides them. They live
// in the object file of main() so that the linker always takes them from the static library.
extern "C" {

__attribute__((visibility("default"))) const char *__asan_default_options()
{
    // intercept_tls_get_addr=0: with the Firebird client's plug-ins loaded, tracking their
    // dynamic thread-local storage made LeakSanitizer's own scan crash now and then.
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0";
}

__attribute__((visibility("default"))) const char *__lsan_default_options()
{
    return "suppressions=" ZR_LSAN_SUPPRESSIONS ":print_suppressions=0:intercept_tls_get_addr=0";
}

__attribute__((visibility("default"))) const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// Tests write only into folders they throw away, so nothing they write needs to reach the disk,
// and one synced write can wait a second on a busy machine (the state store syncs every value it
// writes). These take the C library's place in the whole test process (the link exports them):
// a valid descriptor succeeds at once, a bad one fails as before.
__attribute__((visibility("default"))) int fsync(int fd)
{
    return ::fcntl(fd, F_GETFD) == -1 ? -1 : 0;
}

__attribute__((visibility("default"))) int fdatasync(int fd)
{
    return ::fcntl(fd, F_GETFD) == -1 ? -1 : 0;
}
}

namespace {

// Settings that Qt and the code under test keep for the user (a file dialog's history and last
// folder, for one) go to a folder of the run's own, so that a run neither reads nor changes the
// developer's. Children of a test inherit it; only the program that made it removes it.
std::string makePrivateConfigHome()
{
    if (getenv("ZR_TEST_CONFIG_HOME"))
        return {};
    const char *tmp = getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zr-test-config-XXXXXX";
    if (!mkdtemp(folder.data()))
        return {};
    setenv("ZR_TEST_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    return folder;
}

} // namespace

int main(int argc, char **argv)
{
    // Widgets and windows run headless unless a test run asks otherwise.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string configHome = makePrivateConfigHome();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!configHome.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(configHome, ignored);
    }
    return result;
}
