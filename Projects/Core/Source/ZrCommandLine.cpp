/*
 * Keeps a program's arguments as a list of texts in their given order and answers questions about
 * switches by splitting an argument at its first "=". Reading a value and removing a switch both
 * go through findSwitch, while hasParameter compares in its own, looser way. The distributor
 * functions at the end turn such a list into one block of text for another process and back, so
 * sender and receiver must agree on the identifier and the separator.
 */
#include "ZrCommandLine.h"

#include "ZrProcessWindows.h"

#include <ZrWindowEndpoint.h>

#include <QRegExp>

#include <cstring>

// The class has no default constructor to build a factory from, so createObject() returns null
// unless a factory is set on the descriptor.
ZR_IMPLEMENT_CLASSINFO(ZrCommandLine, nullptr)

namespace {

// The text before the first "=", or the whole argument.
QString keyOf(const QString &argument)
{
    const int i = argument.indexOf(QLatin1Char('='));
    return i < 0 ? argument : argument.left(i);
}

// The text after the first "=", or the whole argument.
QString valueOf(const QString &argument)
{
    // Only the first "=" separates, so "/a=b=c" gives "b=c". A switch without "=" yields itself:
    // "/debug" gives "/debug".
    const int i = argument.indexOf(QLatin1Char('='));
    return i < 0 ? argument : argument.mid(i + 1);
}

} // namespace

ZrCommandLine::ZrCommandLine(int argc, char **argv, CommandSyntax syntax)
    : m_syntax(syntax)
{
    // A null argv leaves the list empty. Skipped null entries take no place, so later arguments
    // move up by one index.
    for (int i = 0; argv && i < argc; ++i) {
        if (argv[i])
            m_arguments.append(QString::fromLocal8Bit(argv[i]));
    }
}

ZrCommandLine::ZrCommandLine(const QStringList &arguments, CommandSyntax syntax)
    : m_syntax(syntax), m_arguments(arguments)
{
}

ZrCommandLine::ZrCommandLine(const ZrString &program, CommandSyntax syntax)
    : m_syntax(syntax), m_program(program)
{
}

ZrCommandLine::ZrCommandLine(const ZrCommandLine &other) = default;

ZrCommandLine &ZrCommandLine::operator=(const ZrCommandLine &other)
{
    m_syntax = other.m_syntax;
    m_arguments = other.m_arguments;
    m_program = other.m_program;
    return *this;
}

ZrCommandLine::~ZrCommandLine() = default;

void ZrCommandLine::currentProgram(ZrString &program) const
{
    program = m_program;
}

const ZrString &ZrCommandLine::currentProgram() const
{
    return m_program;
}

void ZrCommandLine::setProgram(const ZrString &program)
{
    m_program = program;
}

QString ZrCommandLine::switchText(const QString &name) const
{
    if (m_syntax == SlashSyntax)
        return QStringLiteral("/%1").arg(name);
    return name.size() == 1 ? QStringLiteral("-%1").arg(name) : QStringLiteral("--%1").arg(name);
}

int ZrCommandLine::addParameter(const ZrString &name)
{
    // An empty name would put a bare "/" or "--" into the list, so nothing is added and 0 is
    // returned.
    if (name.isEmpty())
        return 0;
    m_arguments.append(switchText(name));
    return 1;
}

int ZrCommandLine::addValue(const ZrString &name, const ZrString &value)
{
    if (name.isEmpty())
        return 0;
    // Without a value the switch is written without "=", as "/name" rather than "/name=".
    if (value.isEmpty())
        return addParameter(name);
    // Appended rather than filled as a second placeholder, so a "%" in the name cannot
    // swallow the value.
    m_arguments.append(switchText(name) + QLatin1Char('=') + value);
    return 1;
}

int ZrCommandLine::parameterCount() const
{
    return m_arguments.size();
}

ZrString ZrCommandLine::parameter(int index) const
{
    if (index < 0 || index >= m_arguments.size())
        return ZrString();
    return m_arguments.at(index);
}

int ZrCommandLine::parameter(int index, ZrString &argument) const
{
    // An index out of range leaves the caller's argument untouched, so the result must be checked
    // before using it.
    if (index < 0 || index >= m_arguments.size())
        return 0;
    argument = m_arguments.at(index);
    return 1;
}

int ZrCommandLine::findSwitch(const QString &name, Qt::CaseSensitivity sensitivity) const
{
    for (int i = 0; i < m_arguments.size(); ++i) {
        const QString key = keyOf(m_arguments.at(i));
        if (m_syntax == DashSyntax) {
            // The key still carries its dashes here, so the name has to include them: "--out"
            // matches "--out=file", "out" does not.
            if (key.compare(name, sensitivity) == 0)
                return i;
        } else {
            // Here the name comes without the slash, and blanks around the key are ignored: "out"
            // matches "/out =file".
            const QString trimmed = key.trimmed();
            if (trimmed.startsWith(QLatin1Char('/')) && trimmed.mid(1).compare(name, sensitivity) == 0)
                return i;
        }
    }
    return -1;
}

ZrString ZrCommandLine::parameterValue(const ZrString &name) const
{
    if (m_syntax == DashSyntax) {
        const int i = findSwitch(name, Qt::CaseSensitive);
        if (i < 0)
            return ZrString();
        return valueOf(m_arguments.at(i)).remove(QLatin1Char('"'));
    }
    const int i = findSwitch(name, Qt::CaseInsensitive);
    return i < 0 ? ZrString() : ZrString(valueOf(m_arguments.at(i)));
}

int ZrCommandLine::parameterValue(const ZrString &name, ZrString &value) const
{
    value = parameterValue(name);
    // A switch with an empty value, such as "/out=", gives 0 just like a missing one, and the
    // caller's value is overwritten in both cases.
    return value.isEmpty() ? 0 : 1;
}

int ZrCommandLine::hasParameter(const ZrString &name) const
{
    for (const QString &argument : m_arguments) {
        // The whole argument is tried first, so a name that includes its prefix or value, such as
        // "/out=1", is found as well. Case is ignored in both notations, although parameterValue
        // respects it for dashes.
        if (argument.compare(name, Qt::CaseInsensitive) == 0)
            return 1;
        QString key = keyOf(argument).trimmed();
        if (m_syntax == SlashSyntax) {
            if (!key.startsWith(QLatin1Char('/')))
                continue;
            key.remove(0, 1);
        }
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return 1;
    }
    return 0;
}

QStringList ZrCommandLine::parameters() const
{
    return m_arguments;
}

int ZrCommandLine::removeParameter(const ZrString &name)
{
    // Case counts here but not in hasParameter: for the name "debug", "/Debug" is reported there
    // and yet stays in the list here.
    const int i = findSwitch(name, Qt::CaseSensitive);
    if (i < 0)
        return 0;
    m_arguments.removeAt(i);
    return 1;
}

namespace ZrCommandLineDistributor {

bool sendCommandLine(const QString &pattern, const QStringList &arguments)
{
    if (pattern.isEmpty())
        return false;
    const QRegExp expression(pattern, Qt::CaseInsensitive, QRegExp::RegExp);
    HWND window = FindFirstProcessMainWindow(expression, true);
    if (!window)
        return false;
    return sendCommandLine(window, arguments);
}

bool sendCommandLine(HWND window, const QStringList &arguments)
{
    // U+0000 marks the borders between arguments, so an argument containing it would arrive as
    // two. The size is in bytes: "a" and "bc" join to 4 UTF-16 units, which makes 8.
    const QString joined = arguments.join(QChar(0));
    const QByteArray data(reinterpret_cast<const char *>(joined.utf16()), joined.size() * 2);
    // The receiver's answer does not matter, but a message that never arrived is a failure.
    return ZrWindowEndpoint::sendCopyData(window, kCopyDataIdentifier, data);
}

bool receiveCommandLine(const MSG *message, long * /*result*/, QStringList &arguments)
{
    if (!message || message->message != WM_COPYDATA || !message->lParam)
        return false;
    const auto *record = reinterpret_cast<const COPYDATASTRUCT *>(message->lParam);
    if (record->dwData != kCopyDataIdentifier)
        return false;
    // A payload under 2 bytes, as from an empty list, leaves the caller's list unchanged but still
    // counts as a command-line message. An odd last byte is dropped: 5 bytes give 2 units.
    if (record->lpData && record->cbData >= 2) {
        // Copied, not cast: the sender's buffer need not be aligned for UTF-16.
        QString text(int(record->cbData / 2), Qt::Uninitialized);
        memcpy(text.data(), record->lpData, size_t(text.size()) * 2);
        // Empty parts are kept so that positions survive: "a", "" and "b" come back as three
        // arguments.
        arguments = text.split(QChar(0), Qt::KeepEmptyParts);
    }
    return true;
}

} // namespace ZrCommandLineDistributor
