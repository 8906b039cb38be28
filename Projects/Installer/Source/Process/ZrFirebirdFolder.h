#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QString>

// The database server of an installation runs from its own Firebird folder, which the setup
// data brings with firebird.conf and the service tool only.
namespace ZrFirebirdFolder {

// Debian's server files (the client library's folder with plugins and messages); empty when
// the server is not installed.
CORVELLAINSTALLERLIB_EXPORT QString serverFilesFolder();

// Completes the folder for the server: links to Debian's server files (plugins, UDF,
// firebird.msg, plugins.conf), the character sets, an empty databases.conf, the lock folder
// and, when the file that firebird.conf names as SecurityDatabase is missing, a new security
// database whose SYSDBA has the password given (handed to isql-fb through its environment).
// What exists is kept. A folder without firebird.conf is left as it is. Empty on success,
// otherwise what failed.
CORVELLAINSTALLERLIB_EXPORT QString completeFirebirdFolder(const QString &folder, const QString &sysdbaPassword);

// Whether completeFirebirdFolder would make a new security database: the folder has
// firebird.conf and the file it names as SecurityDatabase is missing.
CORVELLAINSTALLERLIB_EXPORT bool needsSecurityDatabase(const QString &folder);

} // namespace ZrFirebirdFolder
