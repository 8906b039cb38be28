/*
 * Loads the add-on library at run time and forwards calls to the entry points it exports.
 * AddOnManagerOpen fills the shared s_library table, the forwarders call through it, and
 * AddOnManagerClose empties it again. Open has to come first: until then the pointers are null and
 * the forwarders return -1.
 */
#include "ZrAddOnManager.h"

#include "ZrSystemInfo.h"

#include <QFile>

#include <dlfcn.h>

namespace {

using InitDllFunction = int (*)();
using CreateDefFileFunction = int (*)(int *, const char *);
using AddFileFunction = int (*)(int *, const char *, const char *);
using CloseDefFileFunction = int (*)(int *);
using CreateAddOnFunction = int (*)(const char *, const char *, ZrProgMeter *);
using InstallAddOnFunction
    = int (*)(const char *, ZrProgMeter *, ZrAddOnSymbolFileCallback, void *, int);

// The loaded library and its entry points; used from the GUI thread only.
struct AddOnLibrary
{
    // A non-null handle is what marks the library as loaded.
    void *module = nullptr;
    CreateDefFileFunction createDefFile = nullptr;
    CloseDefFileFunction closeDefFile = nullptr;
    AddFileFunction addFile = nullptr;
    CreateAddOnFunction createAddOn = nullptr;
    InstallAddOnFunction installAddOn = nullptr;
};

AddOnLibrary s_library;
QString s_folderForTests;

template<typename Function>
Function bind(void *module, const char *name)
{
    // dlsym yields null for a missing export; the forwarders test for exactly that, so a library
    // lacking some functions can still be used for the others.
    return reinterpret_cast<Function>(::dlsym(module, name));
}

QString libraryFolder()
{
    if (!s_folderForTests.isEmpty())
        return s_folderForTests;
    // An unknown program folder becomes an empty text, which AddOnManagerOpen reports as 1.
    return ZrSystemInfo::programDirectory().value_or(QString());
}

} // namespace

int AddOnManagerOpen()
{
    // A repeated call returns 0 whatever InitDll returned the first time; that result is not kept.
    if (s_library.module)
        return 0;
    const QString folder = libraryFolder();
    if (folder.isEmpty())
        return 1;
    // An absolute path: the library search and the current directory play no part.
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/libZrAddOn.so"));
    // RTLD_NOW resolves the library's undefined symbols at once, so an unresolved one fails here
    // and not in the middle of a later call. RTLD_LOCAL keeps its symbols from serving libraries
    // loaded afterwards.
    void *module = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return 1;
    s_library.module = module;
    // The 2 remains only if InitDll is not exported. The other entry points are bound whatever the
    // result is.
    int result = 2;
    if (const auto initDll = bind<InitDllFunction>(module, "InitDll"))
        result = initDll();
    s_library.createAddOn = bind<CreateAddOnFunction>(module, "CreateAddOn");
    s_library.installAddOn = bind<InstallAddOnFunction>(module, "InstallAddOn");
    s_library.addFile = bind<AddFileFunction>(module, "AddFile");
    s_library.createDefFile = bind<CreateDefFileFunction>(module, "CreateDefFile");
    s_library.closeDefFile = bind<CloseDefFileFunction>(module, "CloseDefFile");
    return result;
}

void AddOnManagerClose()
{
    void *module = s_library.module;
    // The table is cleared before the unload so that no pointer into the unmapped code remains;
    // the next open then loads afresh.
    s_library = AddOnLibrary();
    if (module)
        ::dlclose(module);
}

int AddOnCreateDefinition(int *handle, const char *definitionPath)
{
    return s_library.createDefFile ? s_library.createDefFile(handle, definitionPath) : -1;
}

int AddOnAddFile(int *handle, const char *file, const char *kind)
{
    return s_library.addFile ? s_library.addFile(handle, file, kind) : -1;
}

int AddOnCloseDefinition(int *handle)
{
    return s_library.closeDefFile ? s_library.closeDefFile(handle) : -1;
}

int AddOnCreate(const char *definitionPath, const char *addOnPath, ZrProgMeter *meter)
{
    return s_library.createAddOn ? s_library.createAddOn(definitionPath, addOnPath, meter) : -1;
}

int AddOnInstall(const char *addOnPath, ZrProgMeter *meter, ZrAddOnSymbolFileCallback callback,
                 void *context, ZrPluginAddonImporterBase::MessageMode mode)
{
    // The mode crosses the C interface as a plain int.
    return s_library.installAddOn
        ? s_library.installAddOn(addOnPath, meter, callback, context, int(mode))
        : -1;
}

void setAddOnLibraryFolderForTests(const QString &folder)
{
    s_folderForTests = folder;
}
