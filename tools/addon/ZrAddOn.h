#pragma once

// The add-on library's entry points (C linkage; the program binds them by name at run time).
// Paths are 8-bit file names; see README.md for the file formats.

class ZrProgMeter;

#define ZR_ADDON_EXPORT __attribute__((visibility("default")))

extern "C" {

// Called once per installed file: full path, "<letter>\<file name>", comments.
typedef void (*ZrAddOnSymbolFileCallback)(void *context, const char *path, const char *symbol,
                                          const char *comments);

// Result codes besides 0 (success).
enum ZrAddOnResult {
    ZrAddOnBadArgument = 1,
    ZrAddOnCannotOpen = 2,
    ZrAddOnCannotWrite = 3,
    ZrAddOnUnknownHandle = 4,
    ZrAddOnDamaged = 5,
    ZrAddOnRefused = 6
};

ZR_ADDON_EXPORT int InitDll();
ZR_ADDON_EXPORT int CreateDefFile(int *handle, const char *path);
ZR_ADDON_EXPORT int AddFile(int *handle, const char *file, const char *kind);
ZR_ADDON_EXPORT int CloseDefFile(int *handle);
ZR_ADDON_EXPORT int CreateAddOn(const char *definitionPath, const char *addOnPath,
                                ZrProgMeter *meter);
ZR_ADDON_EXPORT int InstallAddOn(const char *addOnPath, ZrProgMeter *meter,
                                 ZrAddOnSymbolFileCallback callback, void *context,
                                 int messageMode);
}
