#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QList>
#include <QString>

class QWidget;

// One database and the file its backup goes to.
struct ZrBackupSpaceItem
{
    QString database;
    QString backupFile;
};

// Compares, per volume that receives backups, the sizes of the databases backed up there plus
// once more the largest of them with the space free for the caller. 1 when every volume has
// room; otherwise the storage warning runs modally over the parent and its answer is returned:
// 1 Continue, 0 Cancel, -1 closed. A database whose size cannot be read counts as 0 bytes; a
// volume whose free space cannot be read counts as short.
CORVELLAINSTALLERLIB_EXPORT int checkBackupFreeSpace(QWidget *parent, const QList<ZrBackupSpaceItem> &items);
