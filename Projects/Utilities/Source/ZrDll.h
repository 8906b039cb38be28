#pragma once

#include "ZrUtilitiesExport.h"

#include <functional>
#include <memory>
#include <utility>

// A loaded library: the shared pointer holds the loader's handle, and the last copy frees it.
class ZrDllHandleImpl;

// Frees the library; the result is ignored. Never throws.
ZRUTILITIES_EXPORT void freeDllHandle(ZrDllHandleImpl *handle) noexcept;

// Loads the library by path; an empty handle when it cannot be loaded. A path without a folder
// is found in the program's own folder. Never throws for a missing library.
ZRUTILITIES_EXPORT std::shared_ptr<ZrDllHandleImpl> ZrLoadDll(const char *path);
ZRUTILITIES_EXPORT std::shared_ptr<ZrDllHandleImpl> ZrLoadDll(const wchar_t *path);

// The address of the named export, or null (also for an empty handle).
ZRUTILITIES_EXPORT void *ZrGetProcAddress(std::shared_ptr<ZrDllHandleImpl> handle, const char *name);

// The named export as a function object that keeps the library loaded while it lives; empty
// when the handle is empty or the library has no such export.
template <typename Function>
std::function<Function> ZrLoadDllFunction(std::shared_ptr<ZrDllHandleImpl> handle, const char *name)
{
    if (!handle)
        return {};
    void *address = ZrGetProcAddress(handle, name);
    if (!address)
        return {};
    const auto function = reinterpret_cast<Function *>(address);
    return [handle = std::move(handle), function](auto &&...arguments) -> decltype(auto) {
        return function(std::forward<decltype(arguments)>(arguments)...);
    };
}
