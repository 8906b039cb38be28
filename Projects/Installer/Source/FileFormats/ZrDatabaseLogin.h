#pragma once

#include "CorvellaInstallerLibExport.h"
#include "ZrCustomDatabaseConfigurations.h"

#include <QString>

#include <memory>

class ZrEnvironment;

// The database login an installation keeps in [Firebird] of its product ini
// ("<program>/CorvellaRoradi.ini"), where the suite's programs read it: UserName and Password,
// the password in the encrypted form the database environment decrypts with the user name.
// Without a stored password the built-in default applies.
namespace ZrDatabaseLogin {

CORVELLAINSTALLERLIB_EXPORT QString productIni(const QString &programPath);

// A new password for SYSDBA: 24 letters and digits from the kernel's random source; empty
// when the source fails.
CORVELLAINSTALLERLIB_EXPORT QString generatePassword();

// Stores SYSDBA and the password in the product ini, which is made readable by its owner only
// before the password goes in. Empty on success, otherwise what failed.
CORVELLAINSTALLERLIB_EXPORT QString storePassword(const QString &programPath, const QString &password);

// The stored user name and encrypted password; empty when there is none.
CORVELLAINSTALLERLIB_EXPORT QString storedUserName(const QString &programPath);
CORVELLAINSTALLERLIB_EXPORT QString storedPassword(const QString &programPath);

// The databases with the installation's stored login.
CORVELLAINSTALLERLIB_EXPORT std::shared_ptr<ZrCustomDatabaseConfigurations>
configurations(const QString &programPath, const ZrHostAndDatabaseConnectionString &main,
               const ZrHostAndDatabaseConnectionString &files);

// The plain SYSDBA password the installation's server takes: the stored one, else the default.
CORVELLAINSTALLERLIB_EXPORT QString password(const QString &programPath);

// Gives the environment the installation's stored login, as a program of the installation
// reads it from its own folder.
CORVELLAINSTALLERLIB_EXPORT void applyTo(ZrEnvironment *environment, const QString &programPath);

} // namespace ZrDatabaseLogin
