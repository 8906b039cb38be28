/*
 * Matches whole lines and names against fixed patterns with a small hand-written scanner. Each
 * match function moves a Scanner along the input, notes capture ranges as start and end offsets,
 * and hands them to wholeMatch once the pattern fits. A result without a match is
 * default-constructed. Captures are offsets, so their text is taken from the same input again.
 */
#include "ZrInstallerPatterns.h"

#include <limits>

namespace {

bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= 0x09 && u <= 0x0D);
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Letters outside ASCII do not count, so an ini key containing one fails IniLinePattern.
bool isWord(QChar c)
{
    const char16_t u = c.unicode();
    return isDigit(c) || u == u'_' || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Cursor over the input; every step takes one element of a pattern.
struct Scanner
{
    QStringView input;
    int pos = 0;

    bool atEnd() const { return pos >= input.size(); }
    QChar peek() const { return atEnd() ? QChar() : input[pos]; }
    void skipSpaces()
    {
        while (!atEnd() && isSpace(input[pos]))
            ++pos;
    }
    bool literal(const char16_t *text)
    {
        // The position moves only when the whole text fits, so after a failure the next
        // alternative can be tried from the same place.
        int p = pos;
        for (; *text; ++text, ++p) {
            if (p >= input.size() || input[p].unicode() != *text)
                return false;
        }
        pos = p;
        return true;
    }
    bool character(char16_t c)
    {
        if (atEnd() || input[pos].unicode() != c)
            return false;
        ++pos;
        return true;
    }
    // One or more characters of a class; the captured range in *capture.
    template <class Class>
    bool run(Class inClass, ZrCapture *capture)
    {
        const int begin = pos;
        while (!atEnd() && inClass(input[pos]))
            ++pos;
        // An empty run is a failure and leaves the capture as it was.
        if (pos == begin)
            return false;
        if (capture)
            *capture = {begin, pos, true};
        return true;
    }
};

template <int Count>
ZrMatchResult<Count> wholeMatch(QStringView input, std::array<ZrCapture, Count> captures)
{
    ZrMatchResult<Count> result;
    result.matched = true;
    result.captures = captures;
    // Capture 0 is the whole input, as usual for regular expressions.
    result.captures[0] = {0, int(input.size()), true};
    return result;
}

} // namespace

ZrMatchResult<3> FirebirdPortLinePattern::match(QStringView input)
{
    // Capture 1 holds the service port, capture 2 the auxiliary port, and only one of them is set.
    // In "remoteserviceport = 3050" capture 1 is 20 to 24. The literals are lower case and compare
    // exactly, so other spellings do not match.
    std::array<ZrCapture, 3> captures{};
    // The classes next to each other are disjoint, so one greedy pass decides each alternative.
    {
        Scanner s{input};
        s.skipSpaces();
        if (s.literal(u"remoteserviceport")) {
            s.skipSpaces();
            if (s.character(u'=')) {
                s.skipSpaces();
                if (s.run(isDigit, &captures[1]) && s.atEnd())
                    return wholeMatch<3>(input, captures);
            }
        }
    }
    // The first alternative may have captured digits before it failed at the end of the line.
    captures = {};
    Scanner s{input};
    if (s.literal(u"remoteauxport")) {
        s.skipSpaces();
        if (s.character(u'=')) {
            s.skipSpaces();
            if (s.run(isDigit, &captures[2])) {
                s.skipSpaces();
                if (s.atEnd())
                    return wholeMatch<3>(input, captures);
            }
        }
    }
    return {};
}

ZrMatchResult<6> InstallationKeyPattern::match(QStringView input)
{
    // Capture 1 is the name without number, 2 or 3 tells which form it has, 4 is the hyphen with
    // the number and 5 the digits alone. For "CorvellaRoradi.org-12" capture 4 is 18 to 21 and
    // capture 5 is 19 to 21.
    std::array<ZrCapture, 6> captures{};
    Scanner s{input};
    // The two forms differ before either can end, so at most one of them fits.
    if (s.literal(u"Corvella Roradi"))
        captures[2] = {0, s.pos, true};
    else if (s.literal(u"CorvellaRoradi.org"))
        captures[3] = {0, s.pos, true};
    else
        return {};
    captures[1] = {0, s.pos, true};
    if (s.atEnd())
        return wholeMatch<6>(input, captures);
    const int hyphen = s.pos;
    if (s.character(u'-') && s.run(isDigit, &captures[5]) && s.atEnd()) {
        captures[4] = {hyphen, s.pos, true};
        return wholeMatch<6>(input, captures);
    }
    return {};
}

ZrMatchResult<4> IniLinePattern::match(QStringView input)
{
    // Capture 1 is a section name, captures 2 and 3 are key and value. A blank or comment line
    // matches with none of them set, which is how ZrIniFileReader passes over it.
    std::array<ZrCapture, 4> captures{};
    Scanner s{input};
    s.skipSpaces();
    const int itemStart = s.pos;
    bool item = false;
    if (s.character(u'[')) {
        if (s.run(isWord, &captures[1]) && s.character(u']'))
            item = true;
        else
            captures[1] = {};
    }
    if (!item) {
        s.pos = itemStart;
        ZrCapture key;
        if (s.run(isWord, &key)) {
            s.skipSpaces();
            if (s.character(u'=')) {
                s.skipSpaces();
                const int valueStart = s.pos;
                // The value runs up to the comment and keeps its trailing blanks: in "Port = 3050
                // ; x" it is 7 to 12, "3050 ". It may also be empty.
                while (!s.atEnd() && s.peek().unicode() != u';')
                    ++s.pos;
                captures[2] = key;
                captures[3] = {valueStart, s.pos, true};
                item = true;
            }
        }
    }
    // Back to the start of the item, so that a half-read text such as "Port 3050" is left over and
    // fails the end test below.
    if (!item)
        s.pos = itemStart;
    s.skipSpaces();
    if (s.character(u';')) {
        // "." of the comment: anything but a line feed.
        while (!s.atEnd() && s.peek().unicode() != u'\n')
            ++s.pos;
    }
    if (!s.atEnd())
        return {};
    return wholeMatch<4>(input, captures);
}

ZrMatchResult<3> wireCryptLinePattern::match(QStringView input)
{
    std::array<ZrCapture, 3> captures{};
    Scanner s{input};
    // Capture 1 means the setting is active, capture 2 that it is commented out. Either one spans
    // the whole line, and what follows "=" is not examined.
    const int group = s.character(u'#') ? 2 : 1;
    if (!s.literal(u"WireCrypt"))
        return {};
    s.skipSpaces();
    if (!s.character(u'='))
        return {};
    captures[size_t(group)] = {0, int(input.size()), true};
    return wholeMatch<3>(input, captures);
}

ZrMatchResult<4> MatchIniLine(QStringView line)
{
    return IniLinePattern::match(line);
}

std::optional<int> parseDecimalDigits(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, since int overflow is undefined. With 214748364 so far, a 7
        // passes and gives the largest 32-bit int; for an 8 the limit is 214748363, and the number
        // is refused.
        if (value > (std::numeric_limits<int>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}
