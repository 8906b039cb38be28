#include "ZrFirebirdConf.h"

#include "ZrInstallerPatterns.h"
#include "ZrLogger.h"
#include "ZrReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

QString confPath(const QString &serverDirectory)
{
    return serverDirectory + QStringLiteral("/firebird.conf");
}

// Lines as a text stream's readLine gives them: split at "\n", one "\r" before it removed, no
// empty line after a final line feed. Latin-1 keeps every byte.
bool readLines(const QString &path, QStringList *lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromLatin1(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return false;
    if (text.isEmpty())
        return true;
    *lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines->removeLast();
    for (QString &line : *lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return true;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || (c.unicode() >= 0x09 && c.unicode() <= 0x0D);
}

QStringView trimBlanks(QStringView text)
{
    int begin = 0, end = int(text.size());
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

// The file to rewrite: the configuration itself, or the file its link names inside the server
// directory; empty when the link leads elsewhere or nowhere.
QString rewriteTarget(const QString &serverDirectory, const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    const QString folder = QDir(serverDirectory).canonicalPath();
    if (target.isEmpty() || folder.isEmpty() || !target.startsWith(folder + QLatin1Char('/'))) {
        ZR_LOG(s_logger, ZrLogger::Warning, "WriteFirebirdConfSettings",
               QStringLiteral("firebird.conf links outside the server folder: not rewritten. Path: %1, Target: %2"),
               path, info.symLinkTarget());
        return QString();
    }
    return target;
}

} // namespace

FirebirdPortSettings readFirebirdPortSettings(const QString &serverDirectory)
{
    FirebirdPortSettings settings;
    QStringList lines;
    if (!readLines(confPath(serverDirectory), &lines))
        return settings;
    settings.fileRead = true;
    for (const QString &line : qAsConst(lines)) {
        const QString lower = line.toLower();
        // Outer blanks removed: "RemoteServicePort = 3051 " is a set line too.
        const QStringView candidate = trimBlanks(lower);
        const ZrMatchResult<3> match = FirebirdPortLinePattern::match(candidate);
        if (match[1].matched) {
            if (const std::optional<int> value = parseDecimalDigits(match[1].text(candidate)))
                settings.servicePort = *value;
        } else if (match[2].matched) {
            if (const std::optional<int> value = parseDecimalDigits(match[2].text(candidate)))
                settings.auxPort = *value;
        }
    }
    return settings;
}

bool ReadFirebirdPorts(const QString &serverDirectory, int &servicePort, int &auxPort)
{
    const FirebirdPortSettings settings = readFirebirdPortSettings(serverDirectory);
    if (!settings.fileRead)
        return false;
    if (settings.auxPort)
        auxPort = *settings.auxPort;
    if (!settings.servicePort) {
        servicePort = 3050;
        return false;
    }
    servicePort = *settings.servicePort;
    return settings.auxPort.has_value();
}

bool WriteFirebirdConfSettings(const QString &serverDirectory, int servicePort, int auxPort)
{
    // A line break in the folder's name would add lines of its own to the configuration.
    if (hasControlCharacter(serverDirectory)) {
        ZR_LOG(s_logger, ZrLogger::Warning, "WriteFirebirdConfSettings",
               QStringLiteral("Server folder with a control character: firebird.conf not rewritten. Path: %1"),
               ZrLogger::escapeNonPrintable(serverDirectory));
        return false;
    }
    const QString path = confPath(serverDirectory);
    // The server directory may link its configuration from a folder of its own: the file the
    // link names is replaced, not the link, but never one outside the server directory.
    const QString target = rewriteTarget(serverDirectory, path);
    if (target.isEmpty())
        return false;
    QStringList lines;
    if (!readLines(target, &lines))
        return false;
    QByteArray output;
    for (const QString &line : qAsConst(lines)) {
        QStringView key(line);
        while (!key.isEmpty() && isBlank(key.front()))
            key = key.mid(1);
        if (key.startsWith(QLatin1Char('#')))
            key = key.mid(1);
        QString replaced;
        if (key.startsWith(QLatin1String("RemoteServicePort"), Qt::CaseInsensitive))
            replaced = QStringLiteral("RemoteServicePort = %1").arg(servicePort, 0, 10);
        else if (key.startsWith(QLatin1String("RemoteAuxPort"), Qt::CaseInsensitive))
            replaced = QStringLiteral("RemoteAuxPort = %1").arg(auxPort, 0, 10);
        else if (key.startsWith(QLatin1String("RelaxedAliasChecking"), Qt::CaseInsensitive))
            replaced = QStringLiteral("RelaxedAliasChecking = 1");
        else if (key.startsWith(QLatin1String("RootDirectory"), Qt::CaseInsensitive))
            // The path as the file system names it (UTF-8), carried byte for byte.
            replaced = QStringLiteral("RootDirectory = %1").arg(QString::fromLatin1(QFile::encodeName(serverDirectory)));
        output += (replaced.isNull() ? line : replaced).toLatin1();
        output += '\n';
    }
    return ZrReplaceFileContent(QFile::encodeName(target), output);
}

QByteArray applyWireCrypt(const QByteArray &bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    const QString setting = QStringLiteral("WireCrypt = Enabled");
    bool done = false;
    for (int i = 0; i < lines.size() && !done; ++i) {
        const QString &line = lines.at(i);
        const ZrMatchResult<3> match = wireCryptLinePattern::match(line);
        if (match[1].matched) {
            // A server that requires encryption keeps its stronger setting.
            const QStringView value = trimBlanks(QStringView(line).mid(line.indexOf(QLatin1Char('=')) + 1));
            if (value.compare(QLatin1String("Required"), Qt::CaseInsensitive) != 0)
                lines[i] = setting;
            done = true;
        } else if (match[2].matched) {
            lines.insert(i, setting);
            done = true;
        }
    }
    if (!done)
        lines.append(setting);
    return lines.join(QLatin1Char('\n')).toLatin1();
}
