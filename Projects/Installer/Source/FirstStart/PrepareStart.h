#pragma once

// First start of a product database: the CAD master data, the business year and the project
// directories, the plug-in import before them, and the database steps they share.

#include "CorvellaInstallerLibExport.h"

#include "Ibpp.h"
#include "ZrDatabaseConnectionSettings.h"
#include "ZrDll.h"
#include "ZrSetupType.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <string>

class QLabel;
class ZrEnvironment;
class ZrProgMeter;

// c + 10 * b + 100 * p: the CAD master-data result (or -1), the business-year result (0, 2, 4)
// and the project-path result (0, 3, 4). An upgrade keeps the main database's business year and
// project directories (both parts 0); the test database and fresh installations are reset.
CORVELLAINSTALLERLIB_EXPORT int PrepareDatabase(const ZrDatabaseConnectionSettings &settings,
                                                const QString &configFile, const QString &programPath,
                                                ZrProgMeter *progMeter, ZrSetupType setupType, bool testDatabase);

// RefreshSymbolTable's result from "<program path>/libZrCadMasterdata.so", or -1.
CORVELLAINSTALLERLIB_EXPORT int PrepareCadMasterdata(const ZrDatabaseConnectionSettings &settings,
                                                     const QString &configFile, const QString &programPath,
                                                     ZrProgMeter *progMeter);
// 0 done, 2 database error while updating, 4 no connection (after a box).
CORVELLAINSTALLERLIB_EXPORT int RefreshBusinessYear(const ZrDatabaseConnectionSettings &settings);
// 0 done, 3 database error while updating, 4 no connection (each after a box).
CORVELLAINSTALLERLIB_EXPORT int RefreshProjectPaths(const ZrDatabaseConnectionSettings &settings,
                                                    const QString &configFile, const QString &programPath);

// A connected database, or null when the server reports the connection as not established.
// IBPP::Exception from connecting reaches the caller.
CORVELLAINSTALLERLIB_EXPORT IBPP::Database OpenDatabase(const ZrDatabaseConnectionSettings &settings);

// Empties cad_doc_filter and resets its generator. A database error shows a box and is raised
// as std::runtime_error with the box's text.
CORVELLAINSTALLERLIB_EXPORT void UpgradeCadDocumentFilter(IBPP::Database db);
// Replaces the prefix of every project directory that starts with it; errors as above.
CORVELLAINSTALLERLIB_EXPORT void TranslateProjectPaths(IBPP::Database db, const QString &oldPrefix,
                                                       const QString &newPrefix);

// Expands the project-path template into output (256 bytes, always zero-terminated, at most 255
// characters): %1, %E and %e the AppData path, %2 the number, %3 the label, %4 the project name;
// '%' with any other character, and a final '%', vanish.
CORVELLAINSTALLERLIB_EXPORT void formatProjectPath(char *output, const char *pathTemplate, const char *number,
                                                   const char *label, const char *projectName,
                                                   const char *appDataPath);

// Imports the plug-in files in order into the database, showing each name in the label; 1 when
// the list is empty or every file was handed to the importer, 0 without a connection.
CORVELLAINSTALLERLIB_EXPORT int ImportPlugIns(const ZrDatabaseConnectionSettings &settings,
                                              const QString &configFile, const QString &programPath,
                                              const QStringList &plugInFiles, ZrProgMeter *progMeter,
                                              QLabel *label);
// The part after the last '/', else after the last ':', else the whole path.
CORVELLAINSTALLERLIB_EXPORT QString plugInDisplayName(const QString &path);

// The running application object's environment; a process-wide one when the program runs on
// another application object.
CORVELLAINSTALLERLIB_EXPORT ZrEnvironment *applicationEnvironment();

// Calls the library's export by name with the arguments. std::invalid_argument for an empty
// handle ("dll") or a missing export ("functionName: <name>").
template <typename Result, typename... Args>
Result callDllFunction(const std::shared_ptr<ZrDllHandleImpl> &handle, const char *functionName, Args... arguments)
{
    if (!handle)
        throw std::invalid_argument("dll");
    void *address = ZrGetProcAddress(handle, functionName);
    if (!address)
        throw std::invalid_argument(std::string("functionName: ") + functionName);
    using Function = Result (*)(Args...);
    return reinterpret_cast<Function>(address)(arguments...);
}
