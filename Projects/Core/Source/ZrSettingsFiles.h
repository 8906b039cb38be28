#pragma once

#include "ZrCoreExport.h"

#include "ZrString.h"

#include <QString>

#include <memory>

class QTextStream;
class ZrSettingsBuffer;

// The small settings files of an installation and a user, special features and the host
// identifier. Missing files and keys give defaults; nothing here throws.

// True when the special feature's value in "Global.ini" is "ON" in any letter case.
ZRCORE_EXPORT bool SpecialFeatureEnabled(ZrString name);
ZRCORE_EXPORT ZrString SpecialFeatureValue(ZrString name, const ZrString &defaultValue);
// The section of the user's "System.ini" (Windows-1252); never null, empty when unreadable.
ZRCORE_EXPORT std::unique_ptr<ZrSettingsBuffer> OpenSystemIni(const QString &section);
ZRCORE_EXPORT ZrString GetUserLoginSuggestion(const ZrString &section);
extern "C" ZRCORE_EXPORT int SetUserLoginSuggestion(ZrString userName, ZrString section);

// The registry's "HostID", made from a hardware address (or a new UUID) when missing; with
// withTerminalServerUser in a remote session followed by "-" and the upper-cased user name.
ZRCORE_EXPORT QString GetHostId(bool withTerminalServerUser);
ZRCORE_EXPORT QString GetHostIdRegKeyPathBase();
ZRCORE_EXPORT QString GetHostIdRegKeyPathGlobal();
ZRCORE_EXPORT QString GetHostIdRegKeyPathUser();

// The key's value in the section (both without regard to case); comments are not recognised.
ZRCORE_EXPORT bool ZrReadSettingsValue(QTextStream &stream, const QString &section, const QString &key, QString &value);
ZRCORE_EXPORT bool ZrReadSettingsValue(QString text, const QString &section, const QString &key, QString &value);
ZRCORE_EXPORT QString ZrReadSettingsValue(QTextStream &stream, const QString &section, const QString &key);
ZRCORE_EXPORT QString ZrReadSettingsValue(QString text, const QString &section, const QString &key);

// Writes "key=value" into the section of the ini file, creating file, section or key as
// needed; a null key removes the section, a null value removes the key. The file is replaced
// as a whole (a temporary file renamed over it) and keeps its encoding (Windows-1252, or
// UTF-16/UTF-8 when it starts with their byte order mark).
ZRCORE_EXPORT bool WriteIniProfileString(const QString &section, const QString &key, const QString &value,
                                         const QString &file);

// The connection of the suite's data (or files) database as the running program's environment
// names it: database, user, password and character set; always 1. Without an application
// object a temporary one supplies the environment. The MFC form reports "WIN1252" as character set.
extern "C" ZRCORE_EXPORT int GetDataDatabaseLoginInformation(ZrString &database, ZrString &user, ZrString &password,
                                                             ZrString &characterSet);
extern "C" ZRCORE_EXPORT int GetFilesDatabaseLoginInformation(ZrString &database, ZrString &user, ZrString &password,
                                                              ZrString &characterSet);
extern "C" ZRCORE_EXPORT int GetDataDatabaseLoginInformationMFC(ZrString &database, ZrString &user,
                                                                ZrString &password, ZrString &characterSet);
