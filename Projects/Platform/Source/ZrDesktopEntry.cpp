/*
 * Turns a link description into a desktop entry file. writeLink picks the file name through
 * linkFilePath, builds the text key by key and saves it in one step. Command lines get two layers
 * of escaping in a fixed order: execValue quotes each piece for the command line, then
 * escapeString protects the whole value for the file format. Failures return false and leave a
 * Windows code as the last error.
 */
#include "ZrDesktopEntry.h"

#include "ZrWindowsError.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <cerrno>

namespace {

const QString s_lnk = QStringLiteral(".lnk");

// Escapes of values of type string: backslash, line breaks, tabs and a leading blank.
QString escapeString(const QString &value)
{
    // Each key takes one line, so a raw line break in a value would end it and start another key.
    // A blank is escaped only at the front, where a reader would drop it.
    QString result;
    result.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\'))
            result += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            result += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            result += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            result += QLatin1String("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            result += QLatin1String("\\s");
        else
            result += c;
    }
    return result;
}

bool needsQuoting(const QString &piece)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty piece must be written as "" or the argument would vanish from the command line.
    if (piece.isEmpty())
        return true;
    for (const QChar c : piece) {
        if (reserved.contains(c))
            return true;
    }
    return false;
}

// One piece of a command line, quoted when needed; field codes are never introduced.
QString quotePiece(const QString &piece)
{
    QString result;
    if (needsQuoting(piece)) {
        result += QLatin1Char('"');
        for (const QChar c : piece) {
            // These four keep a special meaning inside double quotes. The backslash added here is
            // doubled again by escapeString, so one backslash in an argument ends up as four in
            // the file.
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                result += QLatin1Char('\\');
            result += c;
        }
        result += QLatin1Char('"');
    } else {
        result = piece;
    }
    // Applies to quoted and bare pieces alike: 50% becomes 50%%, which a launcher reads as a plain
    // percent sign.
    result.replace(QLatin1Char('%'), QLatin1String("%%"));
    return result;
}

} // namespace

QString ZrDesktopEntry::linkFilePath(const QString &linkPath)
{
    // "Tools.LNK" becomes "Tools.desktop"; a path with another ending is used as it stands.
    if (linkPath.endsWith(s_lnk, Qt::CaseInsensitive))
        return linkPath.left(linkPath.size() - s_lnk.size()) + QStringLiteral(".desktop");
    return linkPath;
}

QString ZrDesktopEntry::execValue(const QString &program, const QStringList &arguments)
{
    QStringList pieces {quotePiece(program)};
    for (const QString &argument : arguments)
        pieces << quotePiece(argument);
    return pieces.join(QLatin1Char(' '));
}

bool ZrDesktopEntry::writeLink(const QString &linkPath, const ZrLink &link)
{
    if (linkPath.isEmpty() || link.target.isEmpty()) {
        ZrWindowsError::setLastError(ZrWindowsError::InvalidParameter);
        return false;
    }
    const QString path = linkFilePath(linkPath);
    const QFileInfo target(link.target);
    // A missing target or a folder fails this test and becomes a link entry.
    const bool application = target.isFile() && target.isExecutable();

    QString text = QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Name=") + escapeString(QFileInfo(path).completeBaseName()) + QLatin1Char('\n');
    if (application) {
        text += QStringLiteral("Type=Application\n");
        text += QStringLiteral("Exec=") + escapeString(execValue(target.absoluteFilePath(), link.arguments))
                + QLatin1Char('\n');
        if (!link.workingDirectory.isEmpty())
            text += QStringLiteral("Path=") + escapeString(link.workingDirectory) + QLatin1Char('\n');
    } else {
        text += QStringLiteral("Type=Link\n");
        text += QStringLiteral("URL=")
                + escapeString(QUrl::fromLocalFile(target.absoluteFilePath()).toString(QUrl::FullyEncoded))
                + QLatin1Char('\n');
    }
    if (!link.comment.isEmpty())
        text += QStringLiteral("Comment=") + escapeString(link.comment) + QLatin1Char('\n');
    if (!link.icon.isEmpty())
        text += QStringLiteral("Icon=") + escapeString(link.icon) + QLatin1Char('\n');

    QSaveFile file(path);
    // Cleared first because an open can fail without setting errno; 0 then selects the fallback
    // code.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        ZrWindowsError::setLastError(errno ? ZrWindowsError::fromErrno(errno) : ZrWindowsError::PathNotFound);
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    // QSaveFile writes to a temporary file, and only commit puts it in place. After a short write
    // commit is skipped and an existing entry survives.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        ZrWindowsError::setLastError(errno ? ZrWindowsError::fromErrno(errno) : ZrWindowsError::AccessDenied);
        return false;
    }
    ZrWindowsError::setLastError(ZrWindowsError::Success);
    return true;
}
