/*
 * Reads and writes small settings kept in different places: feature switches and login names
 * through QSettings, a "System.ini" section through ZrSettingsBuffer, the host identifier through
 * the registry, and single keys of ini texts through line scanners defined here. The functions
 * share the path and line helpers below but no changing state. Lookups answer a missing file or
 * key with a default or false, and a failed write is logged as a warning. WriteIniProfileString
 * edits a file as a list of lines, so lines it has no business with keep their text.
 */
#include "ZrSettingsFiles.h"

#include "ZrCurrentEnvironment.h"
#include "ZrRegistry.h"
#include "ZrSettingsBuffer.h"
#include "ZrSystemHelpers.h"

#include <ZrLogger.h>
#include <ZrOS.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QSaveFile>
#include <QSettings>
#include <QTextCodec>
#include <QTextStream>
#include <QUuid>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

namespace {

// The codec belongs to Qt; callers must not delete it.
QTextCodec *windows1252()
{
    return QTextCodec::codecForName("Windows-1252");
}

// An empty result means that the environment gives no application data path; both feature
// functions then act as if the file were missing.
QString globalIniPath()
{
    const std::optional<QString> appData = ZrCurrentEnvironment::value(ZrCurrentEnvironment::AppDataPath);
    if (!appData || appData->isEmpty())
        return QString();
    return QDir::toNativeSeparators(*appData + QStringLiteral("/Global.ini"));
}

QString loginSettingsPath()
{
    QString folder;
    if (!ZrOS::ZrSHGetFolderPath(ZrOS::ZrFolderAppData, folder) || folder.isEmpty())
        return QString();
    return QDir::toNativeSeparators(folder + QStringLiteral("/Corvella/CorvellaRoradi.org/Settings.ini"));
}

// Reader and writer build the key here, so both treat an empty section as "Workstation".
QString loginKey(const QString &section)
{
    const QString group = section.isEmpty() ? QStringLiteral("Workstation") : QDir::toNativeSeparators(section);
    return group + QStringLiteral("/LastUserLogin");
}

QString newHostId()
{
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        // Loopback and other virtual links report an all-zero address, the same on every machine.
        if (interface.flags() & QNetworkInterface::IsLoopBack)
            continue;
        QString address = interface.hardwareAddress();
        address.remove(QLatin1Char(':'));
        // An address made up of zeros alone has as many "0" as characters once its colons are
        // gone. The first usable address wins, so the result depends on the order in which the
        // interfaces are listed.
        if (!address.isEmpty() && address.count(QLatin1Char('0')) != address.size())
            return address;
    }
    // Without a usable address the identifier is random, and it stays the same later only because
    // GetHostId stores it.
    return QUuid::createUuid().toString();
}

// True when the line opens a section, with its name.
bool sectionOf(const QString &line, QString *name)
{
    // Blanks around the brackets and the name do not count, nor does text after the first "]": " [
    // A ] x" opens "A". A line without "]" opens nothing and leaves name as it was.
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return false;
    const int close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

QString keyOf(const QString &line)
{
    const int equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.left(equals).trimmed();
}

// Chosen from the first bytes when the file is loaded and used again for saving, so that an edit
// does not change the file's encoding.
enum class IniEncoding { Windows1252, Utf8Bom, Utf16Bom };

} // namespace

bool SpecialFeatureEnabled(ZrString name)
{
    const QString file = globalIniPath();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    const QSettings settings(file, QSettings::IniFormat);
    // A missing key yields an empty string, which is not "ON", so the feature counts as off.
    return settings.value(QStringLiteral("SpecialFeatures/") + name).toString().toUpper() == QLatin1String("ON");
}

ZrString SpecialFeatureValue(ZrString name, const ZrString &defaultValue)
{
    const QString file = globalIniPath();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return defaultValue;
    const QSettings settings(file, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("SpecialFeatures/") + name);
    // Tests for presence, not content: a key stored with an empty value returns that empty value
    // instead of the default.
    return value.isValid() ? ZrString(value.toString()) : defaultValue;
}

std::unique_ptr<ZrSettingsBuffer> OpenSystemIni(const QString &section)
{
    auto buffer = std::make_unique<ZrSettingsBuffer>();
    QString file;
    // The user's own file comes first; the one beside the configuration file is tried only when
    // the user path is unset or has no such file.
    if (const auto userPath = ZrCurrentEnvironment::value(ZrCurrentEnvironment::UserPath); userPath && !userPath->isEmpty())
        file = QStringLiteral("%1/System.ini").arg(*userPath);
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        // Beside the workstation configuration file.
        const auto configFile = ZrCurrentEnvironment::value(ZrCurrentEnvironment::ConfigFile);
        if (configFile && !configFile->isEmpty())
            file = QStringLiteral("%1/System.ini").arg(QFileInfo(*configFile).absolutePath());
    }
    QFile input(file);
    // The result of read is not needed: a missing section, like a file that cannot be opened,
    // leaves the buffer empty.
    if (!file.isEmpty() && input.open(QIODevice::ReadOnly))
        buffer->read(windows1252()->toUnicode(input.readAll()), section);
    return buffer;
}

ZrString GetUserLoginSuggestion(const ZrString &section)
{
    const QString file = loginSettingsPath();
    if (file.isEmpty())
        return ZrString();
    const QSettings settings(file, QSettings::IniFormat);
    const QString name = settings.value(loginKey(section)).toString().trimmed();
    const QString group = section.isEmpty() ? QStringLiteral("Workstation") : QDir::toNativeSeparators(section);
    // A section without a stored name falls back to the one of "Workstation". The comparison ends
    // the recursion: the second call has that very group and returns what it finds, even if empty.
    if (name.isEmpty() && group.compare(QLatin1String("Workstation"), Qt::CaseInsensitive) != 0)
        return GetUserLoginSuggestion(ZrString(QStringLiteral("Workstation")));
    return ZrString(name);
}

int SetUserLoginSuggestion(ZrString userName, ZrString section)
{
    const QString file = loginSettingsPath();
    if (file.isEmpty())
        return 0;
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(loginKey(section), userName.trimmed());
    // setValue changes only the settings in memory at first; sync writes them out, so that status
    // can report a failed write.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        ZR_LOG(s_logger, ZrLogger::Warning, "SetUserLoginSuggestion", "Login name not stored. File: %1", file);
    // 0 stands for an unknown settings folder alone. A write that failed is logged but still
    // returns 1.
    return 1;
}

QString GetHostIdRegKeyPathBase()
{
    // Has no root key in front, since the ZrRegistry calls take the root as an argument of its
    // own; the two functions below add it as text.
    return QStringLiteral("Software\\Corvella\\CorvellaRoradi.org");
}

QString GetHostIdRegKeyPathGlobal()
{
    return QStringLiteral("HKEY_LOCAL_MACHINE\\%1").arg(GetHostIdRegKeyPathBase());
}

QString GetHostIdRegKeyPathUser()
{
    return QStringLiteral("HKEY_CURRENT_USER\\%1").arg(GetHostIdRegKeyPathBase());
}

QString GetHostId(bool withTerminalServerUser)
{
    const QString key = QStringLiteral("HostID");
    const QString base = GetHostIdRegKeyPathBase();
    // The machine-wide value takes precedence over the user's, so that accounts on one machine
    // share an identifier where one is stored there.
    ZrIRegistry::IRegValue stored = ZrRegistry::read(base, key, ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_READ);
    if (!stored.value.isValid())
        stored = ZrRegistry::read(base, key, ZrIRegistry::HKEY_CURRENT_USER, ZrIRegistry::KEY_READ);
    QString id = stored.value.toString();

    if (id.isEmpty()) {
        id = newHostId();
        // The user's key is written only if the machine's could not be, which is usual without
        // administrator rights. If both fail, the identifier is still returned, but a later call
        // has to make one again.
        if (!ZrRegistry::writeString(base, key, id, ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_WRITE)
            && !ZrRegistry::writeString(base, key, id, ZrIRegistry::HKEY_CURRENT_USER, ZrIRegistry::KEY_WRITE))
            ZR_LOG(s_logger, ZrLogger::Warning, "GetHostId", "Host identifier not stored. HostID: %1", id);
    }

    // Added after storing, so the registry keeps the bare identifier: "ABC" for the user "user1"
    // is returned as "ABC-USER1".
    if (withTerminalServerUser && IsTerminalServerSession()) {
        QString user;
        if (ZrOS::ZrGetUserName(user))
            id += QLatin1Char('-') + user.toUpper();
    }
    return id;
}

bool ZrReadSettingsValue(QTextStream &stream, const QString &section, const QString &key, QString &value)
{
    // Reading starts at the stream's current position and stops after the matching line, so a
    // caller must rewind the stream before it looks for another key.
    bool inSection = false;
    while (!stream.atEnd()) {
        QString line = stream.readLine();
        int start = 0;
        while (start < line.size() && (line.at(start) == QLatin1Char(' ') || line.at(start) == QLatin1Char('\t')))
            ++start;
        line.remove(0, start);
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const QString trimmed = line.trimmed();
            // A line that starts with "[" but does not end with "]" leaves the current section as
            // it is. A section that occurs twice is searched in both places, and the first match
            // wins.
            if (trimmed.endsWith(QLatin1Char(']')))
                inSection = trimmed.mid(1, trimmed.size() - 2).compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        // The search from index 1 passes over a "=" in first place, so a line such as "=x" is no
        // setting.
        const int equals = line.indexOf(QLatin1Char('='), 1);
        if (equals < 0)
            continue;
        if (line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            // value is set on a match only; after false it still holds what the caller put in.
            // Text after a ";" stays in the value: "k=1 ;c" gives "1 ;c".
            value = line.mid(equals + 1).trimmed();
            return true;
        }
    }
    return false;
}

bool ZrReadSettingsValue(QString text, const QString &section, const QString &key, QString &value)
{
    // The stream reads from the parameter's own copy, which lives until the call returns.
    QTextStream stream(&text, QIODevice::ReadOnly);
    return ZrReadSettingsValue(stream, section, key, value);
}

QString ZrReadSettingsValue(QTextStream &stream, const QString &section, const QString &key)
{
    QString value;
    ZrReadSettingsValue(stream, section, key, value);
    // A missing key and a key without a value both come back empty; the forms that return bool
    // tell them apart.
    return value;
}

QString ZrReadSettingsValue(QString text, const QString &section, const QString &key)
{
    QString value;
    ZrReadSettingsValue(std::move(text), section, key, value);
    return value;
}

bool WriteIniProfileString(const QString &section, const QString &key, const QString &value, const QString &file)
{
    if (section.isNull() || file.isEmpty())
        return false;

    QByteArray bytes;
    const bool existed = QFileInfo::exists(file);
    if (existed) {
        QFile input(file);
        // Going on with an unreadable file would treat it as empty and replace its whole content
        // with the one new setting.
        if (!input.open(QIODevice::ReadOnly)) {
            ZR_LOG(s_logger, ZrLogger::Warning, "WriteIniProfileString", "File not readable. File: %1", file);
            return false;
        }
        bytes = input.readAll();
    }

    IniEncoding encoding = IniEncoding::Windows1252;
    QString text;
    // The mark is cut off before decoding and put back when saving; otherwise it would become part
    // of the first line and could hide a section header there. A new file has no bytes and becomes
    // Windows-1252.
    if (bytes.startsWith("\xFF\xFE")) {
        encoding = IniEncoding::Utf16Bom;
        text = QTextCodec::codecForName("UTF-16LE")->toUnicode(bytes.mid(2));
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = IniEncoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        text = windows1252()->toUnicode(bytes);
    }

    // One CR LF anywhere makes all lines end that way when they are joined again; a new or empty
    // file gets CR LF too.
    const QString eol = text.contains(QLatin1String("\r\n")) || text.isEmpty() ? QStringLiteral("\r\n")
                                                                               : QStringLiteral("\n");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // "a\r\nb\r\n" splits into "a", "b" and an empty rest. The rest has to go, or each save would
    // add a blank line at the end. An empty text leaves no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the text's last line end

    const QString wantedSection = section.trimmed();
    int sectionStart = -1;
    int sectionEnd = lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (!sectionOf(lines.at(i), &name))
            continue;
        // Any header after the wanted one ends the section, even one of the same name, so only the
        // first such section is edited.
        if (sectionStart >= 0) {
            sectionEnd = i;
            break;
        }
        if (name.compare(wantedSection, Qt::CaseInsensitive) == 0)
            sectionStart = i;
    }

    if (key.isNull()) {
        if (sectionStart < 0)
            return true;
        // Takes the header and everything up to the next one, comments and blank lines included.
        lines.erase(lines.begin() + sectionStart, lines.begin() + sectionEnd);
    } else {
        const QString wantedKey = key.trimmed();
        int keyLine = -1;
        // Tracks the last line that is not blank, starting from the header, so that a new key
        // lands before the blank lines at the section's end: in "[A]", "x=1", "", "[B]" it is
        // inserted at index 2, right after "x=1".
        int lastSetting = sectionStart;
        for (int i = sectionStart + 1; sectionStart >= 0 && i < sectionEnd; ++i) {
            if (!lines.at(i).trimmed().isEmpty())
                lastSetting = i;
            if (lines.at(i).contains(QLatin1Char('='))
                && keyOf(lines.at(i)).compare(wantedKey, Qt::CaseInsensitive) == 0) {
                keyLine = i;
                break;
            }
        }
        const QString setting = wantedKey + QLatin1Char('=') + value;
        // Null and empty differ here: an empty value writes "key=", a null one removes the line.
        // If the key is already absent, the file is not touched.
        if (value.isNull()) {
            if (keyLine < 0)
                return true;
            lines.removeAt(keyLine);
        } else if (keyLine >= 0) {
            lines[keyLine] = setting;
        } else if (sectionStart >= 0) {
            lines.insert(lastSetting + 1, setting);
        } else {
            lines.append(QLatin1Char('[') + wantedSection + QLatin1Char(']'));
            lines.append(setting);
        }
    }

    QString output = lines.join(eol);
    if (!lines.isEmpty())
        output += eol;

    QByteArray encoded;
    switch (encoding) {
    case IniEncoding::Utf16Bom:
        encoded = QByteArray("\xFF\xFE", 2);
        // Each unit is written low byte first, as the mark FF FE announces, whatever the machine's
        // byte order: "A" becomes 41 00.
        for (const QChar c : output) {
            encoded.append(char(c.unicode() & 0xFF));
            encoded.append(char(c.unicode() >> 8));
        }
        break;
    case IniEncoding::Utf8Bom:
        encoded = QByteArray("\xEF\xBB\xBF") + output.toUtf8();
        break;
    case IniEncoding::Windows1252:
        encoded = windows1252()->fromUnicode(output);
        break;
    }

    // The old file stays whole until the new one is complete.
    QSaveFile saveFile(file);
    // The order matters: commit puts the new file in place only after all bytes were accepted. If
    // a step fails, the later ones are skipped and QSaveFile discards its temporary file.
    if (!saveFile.open(QIODevice::WriteOnly) || saveFile.write(encoded) != encoded.size() || !saveFile.commit()) {
        ZR_LOG(s_logger, ZrLogger::Warning, "WriteIniProfileString", "File not written. File: %1, Error: %2", file,
               saveFile.errorString());
        return false;
    }
    return true;
}
