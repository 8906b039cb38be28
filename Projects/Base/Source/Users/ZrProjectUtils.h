#pragma once

#include "ZrBaseExport.h"
#include "ZrWindowTypes.h"

#include <QString>

class QWidget;

// Whether a project can be changed: 0 not in use, 1 a document of it is locked, 2 the project
// itself is locked by another user.
enum ZrProjectUsageStatus : int {
    ProjectNotInUse = 0,
    ProjectDocumentInUse = 1,
    ProjectInUse = 2,
};

extern "C" {
// The project whose folder holds the file or folder; a "CorvellaCAD" folder inside a project
// folder belongs to the project. Also tried with the path's share form and with the share's host
// as an address. False when none matches or the database fails (logged).
ZRBASE_EXPORT bool GetProjectIdForFileOrDirectoryPath(const QString &path, int &projectId, bool onlyNotDeleted);
// A user id of 0 counts every project lock. Errors of the SQL layer pass out.
ZRBASE_EXPORT ZrProjectUsageStatus GetProjectUsageStatus(int projectId, int userId);
// Asks whether to mark the project deleted or archived or to remove the mark, and stores the
// choice: 1 archived, 2 deleted, 3 not deleted, 0 cancelled (nothing changes), -1 refused because
// the project is in use or missing, or the window closed without a choice (nothing changes).
// With applyToAll, a non-zero value it points to is taken as the choice without asking, and the
// window offers to apply its choice to all other projects: then the choice is stored through it.
ZRBASE_EXPORT int MarkProjectAsDeleted(QWidget *parent, int projectId, int *applyToAll);

// The same for hosts outside Qt; the mark dialog runs over the host's window. No exception leaves
// them: a failed usage check answers ProjectInUse, a failed mark -1.
ZRBASE_EXPORT int GetProjectUsageStatusForeign(int projectId, int userId);
ZRBASE_EXPORT int MarkProjectAsDeletedForeign(HWND parent, int projectId);
}
