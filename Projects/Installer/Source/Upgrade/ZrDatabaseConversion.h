#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QString>
#include <QStringList>

#include <functional>

// Brings a database to the on-disk format of an installation's new server by restoring its
// backup with Debian's gbak, embedded on the server's own folder.
namespace ZrDatabaseConversion {

// Called with each line gbak writes.
using OutputSink = std::function<void(const QString &line)>;

// Restores the backup into a new file beside the database (a local absolute path), gbak
// running with FIREBIRD and FIREBIRD_LOCK of the server folder (which must be complete) and
// the login only in ISC_USER/ISC_PASSWORD. The new file counts when gbak ends with 0 and the
// file answers a query; it then takes the database's owner, group and mode and replaces it in
// one rename. Empty on success. Otherwise what failed with gbak's last lines; the new file is
// gone and the database untouched.
CORVELLAINSTALLERLIB_EXPORT QString convertDatabase(const QString &backup, const QString &database,
                                                    const QString &serverFolder,
                                                    const QString &user, const QString &password,
                                                    const OutputSink &output = OutputSink());

// The new file's name while it is made.
CORVELLAINSTALLERLIB_EXPORT QString convertingFileName(const QString &database);

} // namespace ZrDatabaseConversion
