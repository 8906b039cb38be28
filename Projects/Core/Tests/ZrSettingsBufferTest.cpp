/*
 * Pins how settings text is parsed into units and written back. Texts go in as literals: read
 * fills a buffer with the units of a section, lookups and changes then work on these, and write
 * puts the buffer back in place of that section. The static functions work on a text directly and
 * need no buffer. Written texts are mostly compared in full, so line ends, blank lines and spaces
 * count. The tests share no state, and one goes through a real file in Windows-1252.
 */
#include "ZrSettingsBuffer.h"
#include "ZrSettingsUnit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

namespace {

struct LineCase
{
    const char *line;
    const char *key;
    const char *value;
    const char *comment;
};

} // namespace

TEST(ZrSettingsBuffer, ReadSplitsKeyValueAndTrailingComment)
{
    // The first "=" ends the key, so a=b=c gives a and b=c. The last ";" behind it starts the
    // comment: List=a;b;c gives the value a;b and the comment c. A ";" in front of the key stays
    // part of it, so such a line is still a unit.
    const LineCase cases[] = {
        {"Path = C:\\Data ; main folder", "Path", "C:\\Data", "main folder"},
        {"List=a;b;c", "List", "a;b", "c"},
        {"k = v1;v2 ; note", "k", "v1;v2", "note"},
        {"; Old=1", "; Old", "1", ""},
        {"Key=", "Key", "", ""},
        {"\tTabbed\t=\tx\r", "Tabbed", "x", ""},
        {"a=b=c", "a", "b=c", ""},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.line);
        ZrSettingsBuffer buffer;
        EXPECT_EQ(buffer.read(QStringLiteral("[S]\n") + QString::fromUtf8(c.line) + '\n', "S"), 1);
        const ZrSettingsUnit *unit = buffer.find(QString::fromUtf8(c.key));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->key, QString::fromUtf8(c.key));
        EXPECT_EQ(unit->value, QVariant(QString::fromUtf8(c.value)));
        EXPECT_EQ(unit->comment, QString::fromUtf8(c.comment));
    }
}

TEST(ZrSettingsBuffer, ReadFindsSectionByExactHeaderAndKeysWithoutCase)
{
    const QString text = QStringLiteral("[A]\nx=1\n[B]\nx=2\n");
    ZrSettingsBuffer buffer;
    EXPECT_EQ(buffer.read(text, "a"), 0);
    EXPECT_FALSE(buffer.contains("x"));

    EXPECT_EQ(buffer.read(text, "B"), 1);
    EXPECT_EQ(buffer.value("X", "none"), QVariant("2"));

    // A second section is appended behind the first; the count includes earlier reads.
    EXPECT_EQ(buffer.read(text, "[A]"), 2);
    // Both units named x are now in the buffer, 2 from [B] and then 1 from [A]. The call takes out
    // the first match alone, which uncovers the next.
    EXPECT_EQ(buffer.remove("x"), 1);
    EXPECT_EQ(buffer.value("x", "none"), QVariant("1"));
    EXPECT_EQ(buffer.remove("x"), 1);
    EXPECT_EQ(buffer.remove("x"), 0);
    EXPECT_FALSE(buffer.contains("x"));
    EXPECT_EQ(buffer.value("x", "none"), QVariant("none"));
}

TEST(ZrSettingsBuffer, ReadSkipsHeaderRestBlankAndCommentLines)
{
    ZrSettingsBuffer buffer;
    // What follows the header on its own line is dropped, a=0 here, so b is the one unit. Its
    // value loses the blank and the CR at the end.
    EXPECT_EQ(buffer.read("[S] a=0\r\n\r\n# note\r\nb = 2 \r\n", "S"), 1);
    EXPECT_FALSE(buffer.contains("[S] a"));
    EXPECT_EQ(buffer.value("b", {}), QVariant("2"));
}

TEST(ZrSettingsBuffer, BracketInValueEndsSectionForReadButNotForReadValue)
{
    // For read the next "[" ends the section, so Title is cut to Q and y is out of reach.
    // readValue takes whole lines and sees both in full.
    const QString text = QStringLiteral("[A]\nTitle=Q [1]\ny=2\n");
    ZrSettingsBuffer buffer;
    EXPECT_EQ(buffer.read(text, "A"), 1);
    EXPECT_EQ(buffer.value("Title", {}), QVariant("Q"));
    EXPECT_FALSE(buffer.contains("y"));
    EXPECT_EQ(ZrSettingsBuffer::readValue(text, "A", "y", "d"), QVariant("2"));
    EXPECT_EQ(ZrSettingsBuffer::readValue(text, "A", "Title", "d"), QVariant("Q [1]"));
}

TEST(ZrSettingsBuffer, ReadValueGivesFirstMatchOrDefault)
{
    struct Case
    {
        const char *text;
        const char *section;
        const char *key;
        QVariant expected;
    };
    // The default is a number found in none of the texts, so a value that was read cannot be taken
    // for it. An empty value counts as found: x= gives an empty string, not 42.
    const QVariant fallback(42);
    const Case cases[] = {
        {"[A]\nx=1\n", "B", "x", fallback},
        {"[A]\nx=1\n", "A", "y", fallback},
        {"[A]\nX = 1 ; c\nx=2\n", "A", "x", QVariant("1")},
        {"[A]\nx=1\n[B]\nx=2\n", "[B]", "X", QVariant("2")},
        {"[A]\nx=1\n[B]\ny=2\n", "A", "y", fallback},
        {"[A]\n", "A", "", fallback},
        {"[A]\nx=\n", "A", "x", QVariant("")},
        // The asked key is not trimmed.
        {"[A]\nx=1\n", "A", " x", fallback},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.section + " / " + c.key);
        EXPECT_EQ(ZrSettingsBuffer::readValue(c.text, c.section, c.key, fallback), c.expected);
    }
}

TEST(ZrSettingsBuffer, ReadMultipleValuesFollowsTheLinesOfTheText)
{
    // Starts with an entry to show that the call empties the list before filling it.
    QList<QVariant> values{QVariant("stale")};
    EXPECT_EQ(ZrSettingsBuffer::readMultipleValues("[S]\na=1\nc=3\nb=2\n", "S", {"b", "A"}, values),
              2);
    // The order is that of the lines, not of the asked keys. c was not asked for but keeps its
    // place as an invalid QVariant, so the list has three entries while the result counts two
    // matches.
    EXPECT_EQ(values, (QList<QVariant>{QVariant("1"), QVariant(), QVariant("2")}));

    EXPECT_EQ(ZrSettingsBuffer::readMultipleValues("[T]\na=1\n", "S", {"a"}, values), 0);
    EXPECT_TRUE(values.isEmpty());
}

TEST(ZrSettingsBuffer, SetValueRemoveAndCommentWorkOnTheFirstMatch)
{
    ZrSettingsBuffer buffer;
    buffer.read("[S]\nPath=C\n", "S");

    // An existing unit is changed even with the last argument false, and takes over the spelling
    // of the key passed in. With false a missing key is ignored; with true it is added.
    buffer.setValue("PATH", "D", "", false);
    const ZrSettingsUnit *unit = buffer.find("path");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->key, "PATH");
    EXPECT_EQ(unit->value, QVariant("D"));

    buffer.setValue("missing", 1, "", false);
    EXPECT_FALSE(buffer.contains("missing"));
    buffer.setValue("added", 7, "why", true);
    EXPECT_EQ(buffer.value("ADDED", {}), QVariant(7));

    buffer.setComment("added", "changed");
    buffer.setComment("absent", "ignored");
    EXPECT_EQ(buffer.find("added")->comment, "changed");
    EXPECT_FALSE(buffer.contains("absent"));

    EXPECT_EQ(buffer.remove("nothing"), 0);
    buffer.clear();
    EXPECT_EQ(buffer.find("path"), nullptr);
}

TEST(ZrSettingsBuffer, WriteReplacesOrAppendsTheSection)
{
    struct Case
    {
        const char *text;
        const char *expected;
    };
    // An existing section is replaced whole, so old=0 goes, and one empty line is put before a
    // following header. A missing section is appended, with a newline in front if the text does
    // not end in one; that is why the empty text yields a leading newline.
    const Case cases[] = {
        {"[S]\nold=0\n", "[S]\na=1  ; x\nb=2\n"},
        {"[S]\nold=0\n\n\n[T]\nc=3\n", "[S]\na=1  ; x\nb=2\n\n[T]\nc=3\n"},
        {"head\r\n[S]\r\nold=0\r\n[T]\r\n", "head\r\n[S]\na=1  ; x\nb=2\n\n[T]\r\n"},
        {"", "\n[S]\na=1  ; x\nb=2\n"},
        {"[T]\nc=3", "[T]\nc=3\n[S]\na=1  ; x\nb=2\n"},
        {"[T]\nc=3\n", "[T]\nc=3\n[S]\na=1  ; x\nb=2\n"},
    };
    // One buffer serves all the cases, so write must leave its units as they are.
    ZrSettingsBuffer buffer;
    buffer.setValue("a", "1", "x", true);
    buffer.setValue("b", 2, "", true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(buffer.write(c.text, "S"), QString(c.expected));
    }
}

TEST(ZrSettingsBuffer, WriteValueSetsOneKeyAndKeepsOtherLines)
{
    struct Case
    {
        const char *text;
        const char *section;
        const char *key;
        const char *value;
        const char *comment;
        const char *expected;
    };
    // Key and value are trimmed, the comment is not, so " c " keeps its own blanks behind the
    // separator. Blank lines in the section go. Each line with a matching key is rewritten, so
    // both k=1 and k=2 become K=3. Text behind the header is dropped, while comment lines stay.
    const Case cases[] = {
        {"", "S", "k", "v", "", "\n[S]\nk=v\n"},
        {"[S]\na=1\n\nb=2\n\n[T]\nc=3\n", "S", "B", "5", "n", "[S]\na=1\nB=5  ; n\n\n[T]\nc=3\n"},
        {"[S]\na=1\n", "S", " new ", " v ", " c ", "[S]\na=1\nnew=v  ;  c \n"},
        {"[S]\nk=1\nk=2\n", "S", "K", "3", "", "[S]\nK=3\nK=3\n"},
        {"[S] rest\n; note\nk=1\n", "S", "k", "2", "", "[S]\n; note\nk=2\n"},
        // Lines of a CR LF text keep their CR; blank lines go.
        {"[S]\r\na=1\r\n\r\nb=2\r\n\r\n[T]\r\nc=3\r\n", "S", "b", "5", "",
         "[S]\na=1\r\nb=5\n\n[T]\r\nc=3\r\n"},
        // A "[" inside a value does not split its line.
        {"[A]\nTitle=Q [1]\ny=2\n", "A", "y", "3", "", "[A]\nTitle=Q [1]\ny=3\n"},
        {"x=0\n[T]\nc=3", "S", "k", "v", "", "x=0\n[T]\nc=3\n[S]\nk=v\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZrSettingsBuffer::writeValue(c.text, c.section, c.key, c.value, c.comment),
                  QString(c.expected));
    }
}

TEST(ZrSettingsBuffer, WindowsWesternTextSurvivesAFileRoundTrip)
{
    QTextCodec *codec = QTextCodec::codecForName("Windows-1252");
    ASSERT_NE(codec, nullptr);
    const QString special = QString::fromUtf8("Straße «Ä» ä €");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("System.ini");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(codec->fromUnicode(
        ZrSettingsBuffer::writeValue("", "GlobalSettings", "Name", special, "")));
    file.close();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The literal is split because a hex escape takes in every hex digit that follows: \xdf
    // directly before e would be read as \xdfe. One byte per character, such as 80 for the euro
    // sign, shows that the file is not UTF-8.
    EXPECT_TRUE(bytes.contains("Stra\xdf"
                               "e \xab\xc4\xbb \xe4 \x80"));
    const QString text = codec->toUnicode(bytes);
    EXPECT_EQ(ZrSettingsBuffer::readValue(text, "GlobalSettings", "name", {}), QVariant(special));
    ZrSettingsBuffer buffer;
    buffer.read(text, "GlobalSettings");
    EXPECT_EQ(buffer.value("Name", {}), QVariant(special));
}

// A section starts only at its header line: the name inside an earlier value or key is text.
TEST(ZrSettingsBuffer, OnlyAHeaderLineStartsTheSection)
{
    struct Case
    {
        const char *name;
        const char *text;
        const char *value; // of UserName in [Firebird]; "none" is the default
        const char *written; // the text after writeValue of UserName=new
    };
    // A header may have blanks before it and a comment after it; writing keeps the leading tab but
    // drops the comment. [firebird] is another section, so there the default comes back and a new
    // [Firebird] is appended.
    const Case cases[] = {
        {"in a value", "[Other]\nNote=see [Firebird]\nUserName=wrong\n[Firebird]\nUserName=right\n", "right",
         "[Other]\nNote=see [Firebird]\nUserName=wrong\n[Firebird]\nUserName=new\n"},
        {"in a key", "[Other]\nx[Firebird]=1\nUserName=wrong\n[Firebird]\nUserName=right\n", "right",
         "[Other]\nx[Firebird]=1\nUserName=wrong\n[Firebird]\nUserName=new\n"},
        {"in a comment", "[Other]\nUserName=wrong ; see [Firebird]\n", "none",
         "[Other]\nUserName=wrong ; see [Firebird]\n[Firebird]\nUserName=new\n"},
        {"at the start", "[Firebird]\nUserName=right\n[Other]\nUserName=wrong\n", "right",
         "[Firebird]\nUserName=new\n\n[Other]\nUserName=wrong\n"},
        {"last line without newline", "[Other]\nNote=[Firebird]\n[Firebird]\nUserName=right", "right",
         "[Other]\nNote=[Firebird]\n[Firebird]\nUserName=new\n"},
        {"header last without newline", "Note=[Firebird]\n[Firebird]", "none",
         "Note=[Firebird]\n[Firebird]\nUserName=new\n"},
        {"CR LF", "[Other]\r\nNote=[Firebird]\r\n[Firebird]\r\nUserName=right\r\n", "right",
         "[Other]\r\nNote=[Firebird]\r\n[Firebird]\nUserName=new\n"},
        {"blanks and a comment", "Note=[Firebird]\n\t[Firebird]  ; login\nUserName=right\n", "right",
         "Note=[Firebird]\n\t[Firebird]\nUserName=new\n"},
        {"other case", "Note=[Firebird]\n[firebird]\nUserName=wrong\n", "none",
         "Note=[Firebird]\n[firebird]\nUserName=wrong\n[Firebird]\nUserName=new\n"},
    };
    // Compared as UTF-8 so that a failure shows the texts.
    const auto utf8 = [](const QVariant &value) { return value.toString().toStdString(); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(utf8(ZrSettingsBuffer::readValue(text, "Firebird", "UserName", "none")), c.value);

        ZrSettingsBuffer buffer;
        buffer.read(text, "[Firebird]");
        EXPECT_EQ(utf8(buffer.value("UserName", "none")), c.value);
        QList<QVariant> values;
        ZrSettingsBuffer::readMultipleValues(text, "Firebird", {"UserName"}, values);
        EXPECT_EQ(utf8(values.value(0, "none")), c.value);

        EXPECT_EQ(utf8(ZrSettingsBuffer::writeValue(text, "Firebird", "UserName", "new", "")), c.written);
        // Replaces the unit that was read, or adds one where the section was absent or empty;
        // writing and reading back must then give the new value in each case.
        buffer.setValue("UserName", "new", "", true);
        EXPECT_EQ(utf8(ZrSettingsBuffer::readValue(buffer.write(text, "Firebird"), "Firebird", "UserName", "none")),
                  "new");
    }
}
