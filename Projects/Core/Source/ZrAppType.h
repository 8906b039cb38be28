#pragma once

#include "ZrCoreExport.h"

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// The kinds of programs of the suite. The numbers are fixed: programs exchange them as plain
// numbers and derive program and IPC server names from them.
enum class ZrAppType : qint32 {
    None = 0,
    Roradi = 1,
    Cad = 2,
    Notifier = 3,
    Installer = 4,
    BackupManager = 5,
    SessionManager = 6,
    PluginManager = 7,
    CadConverter = 8,
    HelpBrowser = 9,
    EntryConverter = 10,
    PasswordGenerator = 11,
    Service = 13,
    ErpImporter = 14,
    CRMImporter = 15,
    Unknown = 16,
    ERechnungToolkit = 17,
};

Q_DECLARE_METATYPE(ZrAppType)

// The type's name in text; "Invalid" and false for a number outside the kinds, and false for
// Unknown.
ZRCORE_EXPORT bool AppTypeToString(QString &text, ZrAppType type);
