/*
 * Checks mail links in both directions: building one from address, subject and body, and reading
 * these fields back from a link. The first test compares the exact encoded text and also parses it
 * with plain QUrl, so the result does not depend on the class reading its own output. The second
 * feeds in links written by hand, and the last sends awkward text through rendering and parsing.
 */
#include "ZrMailToUrl.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

TEST(ZrMailToUrl, RendersFullyEncodedWithSubjectBeforeBody)
{
    struct Case
    {
        const char *address;
        const char *subject;
        const char *body;
        // Empty fields leave no trace: without subject and body there is no question mark, and
        // with only a body it follows the question mark directly.
        const char *expected;
    } cases[] = {
        {"support@corvella.example", "", "", "mailto:support@corvella.example"},
        {"a@b.example", "Service request", "", "mailto:a@b.example?subject=Service%20request"},
        {"a@b.example", "", "line 1\nline 2", "mailto:a@b.example?body=line%201%0Aline%202"},
        {"a@b.example", "S", "B", "mailto:a@b.example?subject=S&body=B"},
        // Delimiters, percent signs and non-ASCII text inside a value are escaped.
        {"a@b.example", "Fish & chips #1", "50% = \xc3\xbc\r\n",
         "mailto:a@b.example?subject=Fish%20%26%20chips%20%231&body=50%25%20%3D%20%C3%BC%0D%0A"},
    };
    for (const Case &c : cases) {
        const ZrMailToUrl url(QString::fromUtf8(c.address), QString::fromUtf8(c.subject), QString::fromUtf8(c.body));
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromLatin1(c.expected)) << c.expected;
        // What a mail program reads back out of the link.
        const QUrl parsed(url.toString(QUrl::FullyEncoded), QUrl::StrictMode);
        ASSERT_TRUE(parsed.isValid()) << c.expected;
        const QUrlQuery query(parsed);
        // A missing item reads as an empty string, so rows without a subject or body need no
        // special case.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QString::fromUtf8(c.body));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QString::fromUtf8(c.subject));
    }
}

TEST(ZrMailToUrl, ParsesBothAddressFormsAndGivesFieldsAsPlainText)
{
    struct Case
    {
        const char *link;
        const char *address;
        const char *subject;
        const char *body;
    } cases[] = {
        {"mailto:john.doe@host.example?subject=Hi%20there&body=x%0D%0Ay", "john.doe@host.example", "Hi there", "x\r\ny"},
        {"mailto://john.doe@host.example?subject=Hi&body=50%25", "john.doe@host.example", "Hi", "50%"},
        {"mailto:john.doe@host.example", "john.doe@host.example", "", ""},
        {"mailto:j%C3%BC@host.example?body=only", "j\xc3\xbc@host.example", "", "only"},
        {"mailto:a@b.example?body=a%26b%3Dc&subject=late", "a@b.example", "late", "a&b=c"},
    };
    for (const Case &c : cases) {
        const ZrMailToUrl url {QString::fromLatin1(c.link)};
        EXPECT_EQ(url.emailAddress(), QString::fromUtf8(c.address)) << c.link;
        EXPECT_EQ(url.subject(), QString::fromUtf8(c.subject)) << c.link;
        EXPECT_EQ(url.body(), QString::fromUtf8(c.body)) << c.link;
    }
}

TEST(ZrMailToUrl, RenderedLinkParsesBackToTheSameFields)
{
    // The values hold characters with a meaning in URLs (&, ?, :, %) and leading line breaks and
    // runs of blanks, which must come back unchanged.
    const ZrMailToUrl original(QStringLiteral("support@corvella.example"), QStringLiteral("Anfrage: Lizenz & Update?"),
                               QStringLiteral("\r\n \r\n ---  \r\n Version:    7.4.9 (100%)"));
    const ZrMailToUrl copy(original.toString(QUrl::FullyEncoded));
    EXPECT_EQ(copy.emailAddress(), original.emailAddress());
    EXPECT_EQ(copy.subject(), original.subject());
    EXPECT_EQ(copy.body(), original.body());
}
