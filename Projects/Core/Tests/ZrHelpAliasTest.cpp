/*
 * Checks how a context name becomes a help alias, and how an alias or an article slug travels in
 * the query of an administration address. The address tests decode the query into ordered pairs,
 * so they fix both the values and their order. The clipboard test makes its own application
 * object, which the other tests here do without.
 */
#include "ZrHelpAlias.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QUrlQuery>

namespace {

QList<QPair<QString, QString>> queryItems(const QUrl &url)
{
    // Full decoding turns %26 back into "&"; an "&" left unescaped in the address would split the
    // value and show up as an extra pair.
    return QUrlQuery(url).queryItems(QUrl::FullyDecoded);
}

using Items = QList<QPair<QString, QString>>;

} // namespace

TEST(ZrHelpAlias, AliasReplacesColonsAndLowersCase)
{
    // A "::" becomes one "-" and a single ":" left over becomes another, so "A:::B" gives "a--b",
    // the same as "A::::B".
    struct Case
    {
        const char *context;
        const char *alias;
    } cases[] = {
        {"Main::AddressWindow", "main-addresswindow"},
        {"Main:Address", "main-address"},
        {"A:::B", "a--b"},
        {"A::::B", "a--b"},
        {"Plain Context", "plain context"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HelpAliasFromContext(QString::fromUtf8(c.context)), QString::fromUtf8(c.alias)) << c.context;
}

TEST(ZrHelpAlias, AliasAddressCarriesTabThenAlias)
{
    const QUrl url = HelpAdministrationAliasUrl(QStringLiteral("Main::Order&Items"));
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.path(), QStringLiteral("/admin/"));
    EXPECT_EQ(queryItems(url), (Items{{"tab", "aliases"}, {"alias", "main-order&items"}}));
    EXPECT_EQ(queryItems(HelpAdministrationAliasUrl(QString())), (Items{{"tab", "aliases"}, {"alias", ""}}));
}

TEST(ZrHelpAlias, ArticleAddressStripsLeadingSlashesAndAddsLanguageLast)
{
    struct Case
    {
        const char *slug;
        const char *language;
        Items items;
    } cases[] = {
        {"//getting/started", "", {{"tab", "help"}, {"slug", "getting/started"}}},
        {"intro", "de", {{"tab", "help"}, {"slug", "intro"}, {"language", "de"}}},
        {"///", "en", {{"tab", "help"}, {"slug", ""}, {"language", "en"}}},
    };
    // Only leading slashes go; the one inside "getting/started" stays. A slug made of slashes
    // still yields an empty slug item, while an empty language yields no item.
    for (const Case &c : cases) {
        const QUrl url = HelpAdministrationArticleUrl(QString::fromUtf8(c.slug), QString::fromUtf8(c.language));
        EXPECT_EQ(url.path(), QStringLiteral("/admin/")) << c.slug;
        EXPECT_EQ(queryItems(url), c.items) << c.slug;
    }
}

TEST(ZrHelpAlias, CopyPutsTheAliasOnTheClipboard)
{
    // QApplication keeps using argc and argv, so both are declared before it and outlive it.
    int argc = 3;
    char name[] = "test";
    char option[] = "-platform";
    char platform[] = "minimal";
    char *argv[] = {name, option, platform, nullptr};
    QApplication application(argc, argv);
    CopyHelpAliasToClipboard(QStringLiteral("Main::AddressWindow"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Clipboard), QStringLiteral("main-addresswindow"));
}
