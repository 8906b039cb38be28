/*
 * Tests two helpers for addresses: one joins parts of a name into a caption, the other splits a
 * full name into salutation, title, first, middle and last name and suffix. The caption test works
 * on text alone. The split looks up salutations, titles and suffixes in database tables, so its
 * fixture fills these before it connects.
 */
#include "ZrBaseTestSupport.h"

#include "ZrAddressUtils.h"
#include "ZrSqlConnections.h"

TEST(ZrAddressUtils, CaptionsJoinTheChosenTrimmedParts)
{
    struct Case
    {
        const char *first;
        const char *second;
        const char *third;
        // With twoParts the caption is the second part followed by the first, and the third is
        // dropped: A, B, C gives B A. If firstOnly is set as well, just A remains.
        bool twoParts;
        bool firstOnly;
        const char *expected;
    };
    // Blanks are trimmed at the ends of a part but kept inside it, and empty parts leave no extra
    // blank between the others.
    const Case cases[] = {
        {" A ", "", "C", false, false, "A C"}, {"A", "B", "C", true, false, "B A"}, {"A", "B", "C", true, true, "A"},
        {"", " ", "", false, false, ""},       {"A  B", "C", "", false, false, "A  B C"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuildAddressCaption(QLatin1String(c.first), QLatin1String(c.second), QLatin1String(c.third),
                                      c.twoParts, c.firstOnly),
                  QLatin1String(c.expected))
            << c.first << "|" << c.second << "|" << c.third;
}

namespace {

class ZrContactNamePartsTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The salutation without a title makes sure that a null in the table matches nothing and
        // does no harm to the split.
        other(QStringLiteral("insert into add_salutation (title) values ('Herr');\n"
                             "insert into add_salutation (title) values ('Frau');\n"
                             "insert into add_salutation (title) values (null);\n"
                             "insert into add_titles (title) values ('Dr.');\n"
                             "insert into add_titles (title) values ('Prof.');\n"
                             "insert into add_suffixes (suffix) values ('jun.');\n"
                             "insert into add_suffixes (suffix) values ('MBA');"));
        if (!HasFatalFailure())
            connectData();
    }
};

} // namespace

// Known words are matched as whole words: Herrmann is not taken for Herr, and Mustermannjun. keeps
// its ending. Several titles or suffixes are joined with two blanks. A double blank between first
// and last name counts as an empty middle name, so middle becomes empty there, while a single
// blank leaves it untouched.
TEST_F(ZrContactNamePartsTest, NamesSplitIntoTheirParts)
{
    struct Case
    {
        const char *name;
        const char *salutation;
        const char *title;
        const char *first;
        const char *middle;
        const char *last;
        const char *suffix;
    };
    // "keep" marks an output the name leaves as the caller passed it.
    const Case cases[] = {
        {"Herr Dr. Max Mustermann", "Herr", "Dr.", "Max", "keep", "Mustermann", ""},
        {"Frau Prof. Dr. Erika Maria Musterfrau", "Frau", "Prof.  Dr.", "Erika", "Maria", "Musterfrau", ""},
        {"Mustermann", "", "", "keep", "keep", "Mustermann", ""},
        {"Max  Mustermann", "", "", "Max", "", "Mustermann", ""},
        {"Herr Max Mustermann jun.", "Herr", "", "Max", "keep", "Mustermann", "jun."},
        {"Max Mustermann MBA jun.", "", "", "Max", "keep", "Mustermann", "MBA  jun."},
        {"Max Mustermannjun.", "", "", "Max", "keep", "Mustermannjun.", ""},
        {"Herrmann Ott", "", "", "Herrmann", "keep", "Ott", ""},
        {"", "", "", "keep", "keep", "", ""},
    };
    for (const Case &c : cases) {
        // All six outputs start as keep, so the test can tell an output that was set to empty text
        // from one that was not written.
        QString first = QStringLiteral("keep");
        QString salutation = QStringLiteral("keep");
        QString title = QStringLiteral("keep");
        QString middle = QStringLiteral("keep");
        QString last = QStringLiteral("keep");
        QString suffix = QStringLiteral("keep");
        // The first name comes before salutation and title here, unlike in the table above. All
        // outputs are QString, so the compiler would not notice a swap.
        ExtractContactNameParts(*GetDatabaseData(), QString::fromUtf8(c.name), first, salutation, title, middle, last,
                                suffix);
        EXPECT_EQ(salutation, QLatin1String(c.salutation)) << c.name;
        EXPECT_EQ(title, QLatin1String(c.title)) << c.name;
        EXPECT_EQ(first, QLatin1String(c.first)) << c.name;
        EXPECT_EQ(middle, QLatin1String(c.middle)) << c.name;
        EXPECT_EQ(last, QLatin1String(c.last)) << c.name;
        EXPECT_EQ(suffix, QLatin1String(c.suffix)) << c.name;
    }
}
