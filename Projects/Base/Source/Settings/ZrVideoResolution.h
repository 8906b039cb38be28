#pragma once

#include "ZrBaseExport.h"

#include <QString>

// The arrangement of the desktop's screens as a text, and its id for a user in the data
// database: the screen-layout context of the database settings.
namespace ZrVideoResolution {

// "[left,top,width,height]" of every screen in the desktop's order, joined by ","; empty
// without desktop or screens.
ZRBASE_EXPORT QString GetCurrentVideoResolution();
// The id of the layout text (its first 64 characters) for the user, made when missing.
// Throws ZrSqlException.
ZRBASE_EXPORT int GetVideoResolutionId(const QString &resolution, const int userId);
ZRBASE_EXPORT int GetCurrentVideoResolutionId(int userId);
// For the user of the current session; 0 without a session.
ZRBASE_EXPORT int GetCurrentVideoResolutionId();

} // namespace ZrVideoResolution
