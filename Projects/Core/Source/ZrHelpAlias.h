#pragma once

#include "ZrCoreExport.h"

#include <QString>
#include <QUrl>

// Help contexts name places in the program; the help system knows them under aliases, and the
// web-based help administration has a page for aliases and one for articles.

// The alias of a context: "::" and then ":" become "-", all in lower case.
ZRCORE_EXPORT QString HelpAliasFromContext(const QString &context);

// Puts the context's alias on the application clipboard.
ZRCORE_EXPORT void CopyHelpAliasToClipboard(const QString &context);

// The help administration's page for the context's alias (query tab=aliases, alias=...).
ZRCORE_EXPORT QUrl HelpAdministrationAliasUrl(const QString &context);

// The help administration's page for an article (query tab=help, slug=... without leading
// slashes, and language=... when a language is given).
ZRCORE_EXPORT QUrl HelpAdministrationArticleUrl(const QString &slug, const QString &language);

// Open the pages in the desktop's browser; false when it could not be started.
ZRCORE_EXPORT bool OpenHelpAdministrationForAlias(const QString &context);
ZRCORE_EXPORT bool OpenHelpAdministrationForArticle(const QString &slug, const QString &language);
