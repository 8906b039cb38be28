// A library for the DLL loading tests: plain C exports, nothing that pins it in memory.

extern "C" __attribute__((visibility("default"))) long zrDllTestAdd(long a, long b)
{
    return a + b;
}

extern "C" __attribute__((visibility("default"))) long DllUnregisterServer()
{
    return 42;
}
