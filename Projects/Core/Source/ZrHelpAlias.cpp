/*
 * Turns help contexts into aliases and builds the help administration's addresses from them. Each
 * URL function fills a query and hands it to one helper that joins it to the fixed base; the open
 * functions pass the finished URL to the desktop and return its answer. Nothing is remembered
 * between calls.
 */
#include "ZrHelpAlias.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrlQuery>

namespace {

// The help administration; the query of a page replaces any query here.
const char kHelpAdministrationBase[] = "https://help.corvella.example/admin/";

QUrl administrationUrl(const QUrlQuery &query)
{
    QUrl url(QString::fromLatin1(kHelpAdministrationBase), QUrl::TolerantMode);
    url.setQuery(query);
    return url;
}

} // namespace

QString HelpAliasFromContext(const QString &context)
{
    QString alias = context;
    // The double colon must go first: "Main::Tab:Edit" becomes "main-tab-edit", while replacing
    // single colons first would give "main--tab-edit".
    if (alias.contains(QLatin1String("::")))
        alias.replace(QLatin1String("::"), QLatin1String("-"));
    if (alias.contains(QLatin1Char(':')))
        alias.replace(QLatin1Char(':'), QLatin1Char('-'));
    return alias.toLower();
}

void CopyHelpAliasToClipboard(const QString &context)
{
    QGuiApplication::clipboard()->setText(HelpAliasFromContext(context), QClipboard::Clipboard);
}

QUrl HelpAdministrationAliasUrl(const QString &context)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("tab"), QStringLiteral("aliases"));
    query.addQueryItem(QStringLiteral("alias"), HelpAliasFromContext(context));
    return administrationUrl(query);
}

QUrl HelpAdministrationArticleUrl(const QString &slug, const QString &language)
{
    QString stripped = slug;
    // Strips every leading slash but keeps inner ones, so "//intro/start" is sent as
    // "intro/start".
    while (stripped.startsWith(QLatin1Char('/')))
        stripped.remove(0, 1);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("tab"), QStringLiteral("help"));
    query.addQueryItem(QStringLiteral("slug"), stripped);
    if (!language.isEmpty())
        query.addQueryItem(QStringLiteral("language"), language);
    return administrationUrl(query);
}

bool OpenHelpAdministrationForAlias(const QString &context)
{
    // True means that the desktop accepted the request, not that the page loaded.
    return QDesktopServices::openUrl(HelpAdministrationAliasUrl(context));
}

bool OpenHelpAdministrationForArticle(const QString &slug, const QString &language)
{
    return QDesktopServices::openUrl(HelpAdministrationArticleUrl(slug, language));
}
