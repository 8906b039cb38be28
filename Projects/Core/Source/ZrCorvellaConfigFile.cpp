/*
 * Reads a fixed set of keys from an INI file into text members. open() first makes sure that the
 * file can be read and then walks a table that ties each section and key to its member, so a
 * failed open leaves the earlier values in place.
 */
#include "ZrCorvellaConfigFile.h"

#include "ZrIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextCodec>

namespace {

// Size in bytes of the buffer offered to the reader for one value.
constexpr size_t ValueSize = 260;

// The file's 8-bit texts are Windows-1252 whatever the process's locale is.
QString decode(const char *bytes)
{
    // Looked up once and reused. The Latin-1 fallback differs only for bytes 0x80 to 0x9F: 0x80 is
    // the euro sign in Windows-1252 but a control character in Latin-1.
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1252");
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}

} // namespace

ZrCorvellaConfigFile::ZrCorvellaConfigFile() = default;
ZrCorvellaConfigFile::ZrCorvellaConfigFile(const ZrCorvellaConfigFile &other) = default;
ZrCorvellaConfigFile &ZrCorvellaConfigFile::operator=(const ZrCorvellaConfigFile &other) = default;
ZrCorvellaConfigFile::~ZrCorvellaConfigFile() = default;

bool ZrCorvellaConfigFile::open(const QString &path)
{
    const QString fileName = path.isEmpty()
        ? QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                   + QLatin1String("/Workstation.ini"))
        : path;

    ZrSmartPtr<ZrIIniFile> reader = ZrIniFileCreate();
    // The name is encoded for the file system, unlike the contents, which decode() treats as
    // Windows-1252.
    if (!reader->open(QFile::encodeName(fileName).constData()))
        return false;

    struct Entry
    {
        const char *section;
        const char *key;
        QString ZrCorvellaConfigFile::*value;
    };
    // A new value needs a member and a row here; the loop below does the rest.
    static const Entry entries[] = {
        {"Directories", "Documents", &ZrCorvellaConfigFile::m_mainDbPath},
        {"Directories", "Files", &ZrCorvellaConfigFile::m_filesDbPath},
        {"Directories", "AppData", &ZrCorvellaConfigFile::m_appDataPath},
        {"Directories", "PluginPath", &ZrCorvellaConfigFile::m_pluginPath},
        {"Directories", "Helpfiles", &ZrCorvellaConfigFile::m_helpPath},
        {"Directories", "SearchIndex", &ZrCorvellaConfigFile::m_searchIndexPath},
        {"Directories", "Templates", &ZrCorvellaConfigFile::m_templatePath},
        {"FindEngine", "ServerPort", &ZrCorvellaConfigFile::m_findServerPort},
        {"FindEngine", "ServerIP", &ZrCorvellaConfigFile::m_findServerIp},
        {"FindEngine", "Version", &ZrCorvellaConfigFile::m_findServerVersion},
        {"FindEngine", "Database", &ZrCorvellaConfigFile::m_findServerDatabase},
        {"Backend", "ServerPort", &ZrCorvellaConfigFile::m_backendServerPort},
        {"Backend", "ServerIP", &ZrCorvellaConfigFile::m_backendServerIp},
    };
    for (const Entry &entry : entries) {
        char buffer[ValueSize];
        // Emptied for each key, so that no text of the previous key can remain.
        buffer[0] = '\0';
        reader->getValue(entry.section, entry.key, buffer, sizeof buffer);
        this->*entry.value = decode(buffer);
    }
    return true;
}
