#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QString>

class QWidget;
class ZrDatabaseConnectionSettings;

// The number of attachments to the database, the counting one included. The server lists
// every attachment only to SYSDBA, the database's owner or RDB$ADMIN; another user sees only
// his own. The client layer's exception passes through, after the connection was closed.
CORVELLAINSTALLERLIB_EXPORT int CountDatabaseUsers(const ZrDatabaseConnectionSettings &settings);
// Asks the user to Retry or Abort until at most 2 attachments are left (true) or he gives up
// (false). The boxes run in the GUI thread, also when called from a worker.
CORVELLAINSTALLERLIB_EXPORT bool WaitUntilDatabaseUnused(QWidget *parent, const ZrDatabaseConnectionSettings &settings);
// "server:path" gives the server and leaves the path; a local path (no colon, or a drive
// letter) gives "127.0.0.1" and stays as it is.
CORVELLAINSTALLERLIB_EXPORT QString SplitDatabaseHost(QString &location);
// The installation folder of a database in its "Data" or "DataTest" folder, else the
// database's own folder; empty for a file that is no ".fdb". Both separators are taken.
CORVELLAINSTALLERLIB_EXPORT QString DatabaseDirectoryFromFile(const QString &file);
// Server and path of the Documents and Files databases of a workstation configuration file;
// false when it cannot be read (after a box) or names no Documents database.
CORVELLAINSTALLERLIB_EXPORT bool ReadWorkstationDirectories(QWidget *parent, const QString &file,
                                                            QString &documentsServer, QString &documentsPath,
                                                            QString &filesServer, QString &filesPath);
