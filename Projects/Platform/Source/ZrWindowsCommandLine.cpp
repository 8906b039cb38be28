/*
 * Splits a command line in one pass over its characters. The program name is read first, under a
 * simpler rule of its own. The arguments then share one loop, which copies characters and corrects
 * the copied backslashes once a quote shows what they meant. Two counters, for quotes and for
 * backslashes, carry the state from one character to the next.
 */
#include "ZrWindowsCommandLine.h"

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

std::optional<QStringList> ZrWindowsCommandLine::split(const QString &commandLine)
{
    if (commandLine.isEmpty())
        return std::nullopt;

    QStringList pieces;
    const int length = commandLine.size();
    int i = 0;

    QString program;
    if (commandLine[0] == QLatin1Char('"')) {
        for (i = 1; i < length && commandLine[i] != QLatin1Char('"'); ++i)
            program += commandLine[i];
        if (i < length)
            ++i;
    } else {
        for (; i < length && !isBlank(commandLine[i]); ++i)
            program += commandLine[i];
    }
    pieces += program;

    while (i < length && isBlank(commandLine[i]))
        ++i;
    // Tells an empty argument from none: trailing blanks leave it false, while a final "" still
    // adds an empty piece.
    bool started = i < length;
    QString current;
    int quotes = 0;      // odd while inside quotes
    int backslashes = 0; // backslashes just copied
    while (i < length) {
        const QChar c = commandLine[i];
        if (isBlank(c) && quotes == 0) {
            pieces += current;
            current.clear();
            backslashes = 0;
            while (i < length && isBlank(commandLine[i]))
                ++i;
            started = i < length;
            continue;
        }
        ++i;
        if (c == QLatin1Char('\\')) {
            current += c;
            ++backslashes;
            continue;
        }
        if (c != QLatin1Char('"')) {
            current += c;
            backslashes = 0;
            continue;
        }
        if (backslashes % 2 == 0) {
            current.chop(backslashes / 2);
            ++quotes;
        } else {
            // With three backslashes and a quote, 3 / 2 + 1 = 2 are chopped, one stays and the
            // quote is literal.
            current.chop(backslashes / 2 + 1);
            current += QLatin1Char('"');
        }
        backslashes = 0;
        while (i < length && commandLine[i] == QLatin1Char('"')) {
            // A count of three, the opening quote included, gives one literal quote and ends the
            // quoting.
            if (++quotes == 3) {
                current += QLatin1Char('"');
                quotes = 0;
            }
            ++i;
        }
        if (quotes == 2)
            quotes = 0;
    }
    if (started)
        pieces += current;
    return pieces;
}
