// Defaults of the sanitizer runtimes for every test executable, so that a test run
// by CTest, by hand or for discovery behaves the same. The environment still overrides them.
extern "C" {

const char *__asan_default_options()
{
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1";
}

const char *__lsan_default_options()
{
    return "suppressions=" ZR_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
}
