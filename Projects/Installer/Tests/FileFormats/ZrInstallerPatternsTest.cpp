/*
 * Compares the pattern matchers of ZrInstallerPatterns.h with Python's re module. Each pattern
 * test joins hand-picked lines with random ones and hands them to compareWithPython, which runs
 * Python on the pattern's own text and compares match flags and capture spans. The expected
 * results therefore come from Python, and a new sample line needs no expected value beside it. The
 * last test stands apart and checks parseDecimalDigits against a fixed table.
 */
#include "ZrInstallerPatterns.h"

#include "ZrFileFormatsTestSupport.h"

#include <QRandomGenerator>

#include <array>

using namespace ZrFileFormatsTest;

namespace {

// Takes the pattern and the mode as arguments and the lines as a JSON array on stdin, and answers
// one [flag, spans] pair per line. Span 0 is the whole match; a group that took no part has the
// span [-1, -1], and a line that does not match has an empty span list. re.ASCII keeps \d, \w and
// \s to ASCII characters. Python counts code points and QString UTF-16 units, so offsets agree
// only while the lines stay below U+10000, as they do here.
const QString kPythonMatcher = QStringLiteral(R"(
import json, re, sys
pattern = re.compile(sys.argv[1], re.ASCII | (re.DOTALL if sys.argv[2] == 'dotall' else 0))
out = []
for line in json.load(sys.stdin):
    m = pattern.fullmatch(line)
    out.append([bool(m), [list(m.span(i)) for i in range(pattern.groups + 1)] if m else []])
json.dump(out, sys.stdout)
)");

// Lines made of pieces that matter to the pattern, from a fixed seed.
QStringList generated(const QStringList &pieces, int count)
{
    QRandomGenerator random(4711);
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        QString line;
        // bounded(9) gives 0 to 8, so a line has at most eight pieces and can be empty. Pieces may
        // repeat, and the list must not be empty, because at() needs a valid index.
        const int length = random.bounded(9);
        for (int j = 0; j < length; ++j)
            line += pieces.at(random.bounded(pieces.size()));
        lines.append(line);
    }
    return lines;
}

// Every line's match flag and capture spans equal Python's re.fullmatch on the same pattern.
template <class Pattern>
void compareWithPython(const QStringList &lines, bool dotAll = false)
{
    // The script tests for the exact word 'dotall'; any other second argument means no flag.
    const QJsonArray expected = runPythonJson(kPythonMatcher, QJsonArray::fromStringList(lines),
                                              {QString::fromLatin1(Pattern::text), dotAll ? "dotall" : "plain"});
    // Without this check a short answer could pass unnoticed: at() beyond the end of a QJsonArray
    // gives an undefined value, which reads as "no match".
    ASSERT_EQ(expected.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const auto match = Pattern::match(line);
        const QJsonArray python = expected.at(i).toArray();
        // Written as JSON, a tab or line break in the line shows up as an escape in the failure
        // message.
        const QByteArray shown = QJsonDocument(QJsonArray{line}).toJson(QJsonDocument::Compact);
        // A wrong flag ends the comparison at this line, since its spans would mean nothing. The
        // span checks below use EXPECT and go on.
        ASSERT_EQ(match.matched, python.at(0).toBool()) << shown.constData();
        const QJsonArray spans = python.at(1).toArray();
        for (int group = 0; group < int(match.captures.size()); ++group) {
            const ZrCapture &capture = match[group];
            // The flag has to be tested before the span. After a failed match the span list is
            // empty and its missing numbers read as 0, not -1, so the group would wrongly count as
            // taking part.
            if (!match.matched || spans.at(group).toArray().at(0).toInt() < 0) {
                EXPECT_FALSE(capture.matched) << shown.constData() << " group " << group;
                // Python's -1 is not asked of an unused capture; it only has to be empty, with
                // begin equal to end.
                EXPECT_EQ(capture.begin, capture.end) << shown.constData() << " group " << group;
                continue;
            }
            EXPECT_TRUE(capture.matched) << shown.constData() << " group " << group;
            EXPECT_EQ(capture.begin, spans.at(group).toArray().at(0).toInt()) << shown.constData() << " group " << group;
            EXPECT_EQ(capture.end, spans.at(group).toArray().at(1).toInt()) << shown.constData() << " group " << group;
        }
    }
}

} // namespace

TEST(ZrInstallerPatterns, FirebirdPortLineMatchesLikePython)
{
    // U+00A0 and the Arabic-Indic digit U+0663 count as space and digit for QChar but not under
    // re.ASCII, so they reveal a matcher that relies on QChar's classes.
    QStringList lines{"remoteserviceport = 3050",
                      " \tremoteserviceport = 3050",
                      "remoteserviceport=3051",
                      "remoteserviceport = 3050 ",
                      "remoteauxport=3052",
                      "remoteauxport = 3052 \t",
                      " remoteauxport = 3052",
                      "#remoteserviceport = 3050",
                      "# remoteauxport = 3050",
                      "remoteserviceport =",
                      "remoteserviceport = abc",
                      "remoteserviceport = 30 50",
                      "remoteserviceport = 3050x",
                      "remoteserviceportx = 3050",
                      "remoteauxportx = 1",
                      "remoteserviceport\t=\t3050",
                      QStringLiteral("remoteserviceport\u00a0= 3050"),
                      "remoteauxport = 0",
                      QStringLiteral("remoteauxport = \u0663"),
                      ""};
    lines += generated({"remoteserviceport", "remoteauxport", " ", "\t", "\n", "=", "3", "05", "#", "x",
                        QStringLiteral("\u00a0")},
                       3000);
    compareWithPython<FirebirdPortLinePattern>(lines);
}

TEST(ZrInstallerPatterns, InstallationKeyMatchesLikePython)
{
    // "CorvellaRoradi-org" and "CorvellaRoradiXorg" differ from the accepted-looking spelling only
    // at the dot, which shows whether both sides treat that place alike.
    QStringList lines{"Corvella Roradi",        "CorvellaRoradi.org",    "Corvella Roradi-3",   "CorvellaRoradi.org-12",
                      "Corvella Roradi-007",    "CorvellaRoradi.org-0",  "Corvella Roradi-",    "Corvella Roradi-1a",
                      "Corvella Roradi-1-2",    "Corvella Roradi 1",     "corvella roradi",     "CorvellaRoradi-org",
                      "CorvellaRoradiXorg",     "CorvellaRoradi.org-2x", "correvalla",          ""};
    lines += generated({"Corvella Roradi", "CorvellaRoradi.org", "CorvellaRoradi", ".", "-", "1", "07", " ", "x"}, 3000);
    compareWithPython<InstallationKeyPattern>(lines);
}

TEST(ZrInstallerPatterns, IniLineMatchesLikePython)
{
    // The samples with "\n" inside matter because this comparison runs without DOTALL: a dot in
    // Python then stops at "\n" but still takes "\r".
    QStringList lines{"",           " \t ",         "  ; note",        "  [Section]  ; c", "[two words]", "[ a]",
                      "[a-b]",      "[a.b]",        "[]",              "[abc",             "[A] x",       "key=value",
                      "\tkey \t= \t value", "key=value ; note", "key=value  ", "key=",     "key= ;c",     "key = a=b",
                      "key=a;b",    "key",          "=1",              "key name=1",       "key-name=1",  "key.name=1",
                      QStringLiteral("Straße=1"),   "#note",           "my_key=1",         "1key=1",
                      QStringLiteral("key=\u00a0x"), QStringLiteral("\u00a0key=1"), "[a];x\ny", "k=v\nw"};
    lines += generated({"[", "]", "a", "Key", "_", "1", "=", ";", " ", "\t", "\r", "\n", "-", ".", "#",
                        QStringLiteral("ä"), QStringLiteral("\u00a0")},
                       4000);
    compareWithPython<IniLinePattern>(lines);
}

TEST(ZrInstallerPatterns, WireCryptLineMatchesLikePython)
{
    QStringList lines{"WireCrypt = Required", "WireCrypt=Disabled",    "WireCrypt =", "WireCrypt\t=\tEnabled\r",
                      " WireCrypt = Enabled",  "wirecrypt = Enabled",   "WireCrypt Enabled", "WireCryptX = 1",
                      "#WireCrypt = Required", "#WireCrypt=",           "# WireCrypt = Required",
                      "##WireCrypt = Required", ";WireCrypt = Required", "WireCryptPlugin = ChaCha", ""};
    lines += generated({"WireCrypt", "#", "=", " ", "\t", "\r", "\n", "Enabled", "x"}, 3000);
    // The true turns on re.DOTALL, under which a dot also takes "\n"; the other patterns are
    // compared without it. The flag must agree with how the pattern class treats line breaks.
    compareWithPython<wireCryptLinePattern>(lines, true);
}

TEST(ZrInstallerPatterns, DigitsBeyondIntDoNotCount)
{
    // 2147483647 is the largest 32-bit int and still counts, while 2147483648 gives no value
    // instead of wrapping round. Leading zeros are accepted, so "007" is 7; empty text and a
    // trailing letter give no value.
    const struct Case
    {
        const char *digits;
        std::optional<int> value;
    } cases[] = {{"0", 0}, {"007", 7}, {"3050", 3050}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
                 {"99999999999", std::nullopt}, {"", std::nullopt}, {"1a", std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(parseDecimalDigits(QString::fromLatin1(c.digits)), c.value) << c.digits;
}
