#pragma once

#include "ZrBaseExport.h"

#include "ZrPluginAddonImporterBase.h"

#include <QString>

class ZrProgMeter;

extern "C" {

// Called by the add-on library once per installed file with its full path, its symbol name
// (library letter, separator, name) and comments; all three are 8-bit file-name texts.
typedef void (*ZrAddOnSymbolFileCallback)(void *context, const char *path, const char *symbol,
                                          const char *comments);

// Loads libZrAddOn.so from the program folder once and binds its entry points: 0 when already
// loaded, 1 when it cannot be loaded, 2 when it has no "InitDll", else the result of "InitDll".
ZRBASE_EXPORT int AddOnManagerOpen();
// Unloads the library and clears every entry point.
ZRBASE_EXPORT void AddOnManagerClose();

// Forwarders to the library's entry points; -1 when the entry point is not bound.
ZRBASE_EXPORT int AddOnCreateDefinition(int *handle, const char *definitionPath);
ZRBASE_EXPORT int AddOnAddFile(int *handle, const char *file, const char *kind);
ZRBASE_EXPORT int AddOnCloseDefinition(int *handle);
ZRBASE_EXPORT int AddOnCreate(const char *definitionPath, const char *addOnPath,
                              ZrProgMeter *meter);
ZRBASE_EXPORT int AddOnInstall(const char *addOnPath, ZrProgMeter *meter,
                               ZrAddOnSymbolFileCallback callback, void *context,
                               ZrPluginAddonImporterBase::MessageMode mode);
}

// Test-only: the folder AddOnManagerOpen loads the library from instead of the program folder
// (an empty text goes back to the program folder). Takes effect at the next load.
ZRBASE_EXPORT void setAddOnLibraryFolderForTests(const QString &folder);
