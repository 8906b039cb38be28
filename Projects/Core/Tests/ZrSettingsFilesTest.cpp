/*
 * Checks the settings functions against real files below temporary directories. The fixture
 * answers environment lookups with folders under one temporary root and points the platform
 * variables there too, so a test starts without any stored state and writes the ini files it
 * needs. Reads go through the functions themselves, while written files are compared byte for
 * byte, because line ends and encoding are part of what is promised. The plain tests at the end
 * need no fixture, since the functions they call get the text or the file path as an argument.
 */
#include "ZrSettingsFiles.h"

#include "ZrCurrentEnvironment.h"
#include "ZrRegistry.h"
#include "ZrSettingsBuffer.h"

#include "ZrTestSupport.h"
#include <ZrOS.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <unistd.h>

namespace {

// A fatal assertion leaves only this helper, so the calling test goes on after a failed open. The
// folder is made first because QFile does not create missing parent folders.
void writeSettingsFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The marker text keeps a file that cannot be opened apart from one that is empty.
QByteArray readSettingsFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A temporary installation: environment folders, per-user data and platform state.
class ZrSettingsFilesTest : public ::testing::Test
{
protected:
    // The lookup is static state that outlives the fixture object, so it captures the root path by
    // value. Keys outside the three folders answer nullopt, as if they were not configured.
    void SetUp() override
    {
        const QString root = m_dir.path();
        ZrCurrentEnvironment::setLookup([root](int key) -> std::optional<QString> {
            switch (key) {
            case ZrCurrentEnvironment::AppDataPath:
                return root + QStringLiteral("/appdata");
            case ZrCurrentEnvironment::UserPath:
                return root + QStringLiteral("/user");
            case ZrCurrentEnvironment::ConfigFile:
                return root + QStringLiteral("/config/Workstation.ini");
            default:
                return std::nullopt;
            }
        });
    }
    // Without this the next test would still be sent to this fixture's folders, which are deleted
    // with m_dir.
    void TearDown() override { ZrCurrentEnvironment::setLookup({}); }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // Must stay the first member: the two below build their values from it, and members are
    // initialised in order of declaration. Destruction runs the other way, so the folder goes
    // last.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_platform{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath("platform"))};
    ZrTest::ScopedEnvironment m_data{"XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("xdg"))};
};

} // namespace

TEST_F(ZrSettingsFilesTest, SpecialFeaturesFromGlobalIni)
{
    // Global.ini does not exist yet, so the feature is off and the caller's default comes back.
    EXPECT_FALSE(SpecialFeatureEnabled(QStringLiteral("DPI")));
    EXPECT_EQ(SpecialFeatureValue(QStringLiteral("DPI"), QStringLiteral("auto")), QStringLiteral("auto"));

    // Only the word "on", in any mix of case, enables a feature; "1" does not. The value itself is
    // handed back as written, so DPI gives "oN" and not a normalised form.
    writeSettingsFile(path("appdata/Global.ini"), "[SpecialFeatures]\r\nDPI=oN\r\nOne=1\r\nScale=96:120\r\n");
    struct Case {
        const char *name;
        bool enabled;
        const char *value;
    } cases[] = {
        {"DPI", true, "oN"},
        {"One", false, "1"},
        {"Scale", false, "96:120"},
        {"Missing", false, "default"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SpecialFeatureEnabled(QString::fromLatin1(c.name)), c.enabled) << c.name;
        EXPECT_EQ(SpecialFeatureValue(QString::fromLatin1(c.name), QStringLiteral("default")), QString::fromLatin1(c.value))
            << c.name;
    }
}

TEST_F(ZrSettingsFilesTest, FunctionsAnswerDefaultsWithoutEnvironment)
{
    // Takes away the lookup that SetUp installed, so no folder is known at all. OpenSystemIni must
    // still return a buffer, though an empty one, since callers dereference it.
    ZrCurrentEnvironment::setLookup({});
    EXPECT_FALSE(SpecialFeatureEnabled(QStringLiteral("DPI")));
    EXPECT_EQ(SpecialFeatureValue(QStringLiteral("DPI"), QStringLiteral("auto")), QStringLiteral("auto"));
    const auto buffer = OpenSystemIni(QStringLiteral("GlobalSettings"));
    ASSERT_TRUE(buffer);
    EXPECT_FALSE(buffer->contains(QStringLiteral("x")));
}

TEST_F(ZrSettingsFilesTest, OpenSystemIniDecodesWindows1252AndFallsBackBesideConfigFile)
{
    // No System.ini exists in the user folder at this point, so the one beside Workstation.ini is
    // read.
    writeSettingsFile(path("config/System.ini"), "[GlobalSettings]\r\nName=config\r\n");
    auto buffer = OpenSystemIni(QStringLiteral("GlobalSettings"));
    EXPECT_EQ(buffer->value(QStringLiteral("Name"), QVariant()).toString(), QStringLiteral("config"));

    // Now the file in the user folder wins. The same key in [Other] comes first and must not be
    // taken. The bytes E4 DF AB BB are ä ß « » in Windows-1252 and are not valid UTF-8, so a wrong
    // decoder would show.
    writeSettingsFile(path("user/System.ini"), "[Other]\r\nName=x\r\n[GlobalSettings]\r\nName=\xE4\xDF\xAB\xBB\r\n");
    buffer = OpenSystemIni(QStringLiteral("GlobalSettings"));
    EXPECT_EQ(buffer->value(QStringLiteral("Name"), QVariant()).toString(), QStringLiteral("äß«»"));
}

TEST_F(ZrSettingsFilesTest, LoginSuggestionFallsBackToWorkstation)
{
    // The name is stored trimmed, and an empty group stands for "Workstation". That entry also
    // answers for groups that have none of their own, as "Unknown" shows below.
    EXPECT_EQ(SetUserLoginSuggestion(QStringLiteral("  anna  "), QString()), 1);
    EXPECT_EQ(SetUserLoginSuggestion(QStringLiteral("bert"), QStringLiteral("Other")), 1);
    EXPECT_EQ(GetUserLoginSuggestion(QString()), QStringLiteral("anna"));
    EXPECT_EQ(GetUserLoginSuggestion(QStringLiteral("Other")), QStringLiteral("bert"));
    EXPECT_EQ(GetUserLoginSuggestion(QStringLiteral("Unknown")), QStringLiteral("anna"));
    // Under the platform root the user's application data lies in the sandbox's home.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("platform/users/%1/.local/share/Corvella/CorvellaRoradi.org/Settings.ini")
                                       .arg(::geteuid()))));

    // Storing a null name clears the suggestion and still reports 1. With the fallback entry
    // empty, an unknown group has nothing left to give.
    EXPECT_EQ(SetUserLoginSuggestion(QString(), QStringLiteral("Workstation")), 1);
    EXPECT_EQ(GetUserLoginSuggestion(QStringLiteral("Unknown")), QString());
    // With "carl" stored, a fallback lookup would return it; the empty answer below shows that
    // none is made.
    EXPECT_EQ(SetUserLoginSuggestion(QStringLiteral("carl"), QStringLiteral("Workstation")), 1);
    // "workstation" in another case is the same group name for the fallback: no second lookup.
    EXPECT_EQ(GetUserLoginSuggestion(QStringLiteral("WORKSTATION")), QString());
}

TEST_F(ZrSettingsFilesTest, HostIdIsMadeOnceAndStored)
{
    EXPECT_EQ(GetHostIdRegKeyPathGlobal(), QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Corvella\\CorvellaRoradi.org"));
    EXPECT_EQ(GetHostIdRegKeyPathUser(), QStringLiteral("HKEY_CURRENT_USER\\Software\\Corvella\\CorvellaRoradi.org"));

    // Emptied so that a test run from a remote shell does not get the user suffix checked further
    // down.
    ZrTest::ScopedEnvironment a("SSH_CONNECTION", "");
    ZrTest::ScopedEnvironment b("SSH_CLIENT", "");
    ZrTest::ScopedEnvironment c("SSH_TTY", "");
    const QString first = GetHostId(true);
    // Two forms are accepted: at least twelve upper-case hex digits, or a lower-case GUID in
    // braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([0-9A-F]{12,}|\\{[0-9a-f-]{36}\\})$")).match(first).hasMatch())
        << first.toStdString();
    // Twelve zeros would pass the pattern above, so they are ruled out separately.
    EXPECT_NE(first, QStringLiteral("000000000000"));
    EXPECT_EQ(GetHostId(false), first);
    // Root stores the ID machine-wide, other users store it under their own key.
    const ZrIRegistry::WinKeyRoot root = ::geteuid() == 0 ? ZrIRegistry::HKEY_LOCAL_MACHINE : ZrIRegistry::HKEY_CURRENT_USER;
    EXPECT_EQ(ZrRegistry::readString(GetHostIdRegKeyPathBase(), "HostID", root, ZrIRegistry::KEY_READ), first);

    // In a remote session GetHostId(true) appends "-" and the upper-case user name.
    // GetHostId(false) ignores the session, so the stored ID itself has no suffix.
    ZrTest::ScopedEnvironment remote("SSH_CONNECTION", "10.0.0.1 5000 10.0.0.2 22");
    QString user;
    ASSERT_TRUE(ZrOS::ZrGetUserName(user));
    EXPECT_EQ(GetHostId(true), first + "-" + user.toUpper());
    EXPECT_EQ(GetHostId(false), first);
}

TEST_F(ZrSettingsFilesTest, HostIdPrefersTheStoredValue)
{
    // The value does not have the form of a generated ID, so getting it back shows that it is used
    // as it stands.
    ASSERT_TRUE(ZrRegistry::writeString(GetHostIdRegKeyPathBase(), "HostID", "{user-id}", ZrIRegistry::HKEY_CURRENT_USER,
                                        ZrIRegistry::KEY_ALL_ACCESS));
    EXPECT_EQ(GetHostId(false), QStringLiteral("{user-id}"));
}

TEST(ZrReadSettingsValue, FindsKeysWithoutRegardToCase)
{
    // Each odd line tests one rule. Spaces around section, key and value are dropped. ";Port" is
    // an ordinary key, not a comment. Of "Port = 3050" and "port=4" the first wins. "[broken"
    // lacks its closing bracket, so it does not end the section and "Host=h" still belongs to
    // [database].
    const QString text = QStringLiteral("[other]\nport=1\n  [database]  \n\t ;Port=2\n =x\nPort = 3050 \nport=4\n[broken\n"
                                        "Host=h\n[next]\nHost=n\n");
    struct Case {
        const char *section;
        const char *key;
        bool found;
        const char *value;
    } cases[] = {
        {"DATABASE", "port", true, "3050"},
        {"database", "host", true, "h"},
        {"database", ";port", true, "2"},
        {"NEXT", "Host", true, "n"},
        {"database", "missing", false, "untouched"},
        {"missing", "port", false, "untouched"},
    };
    for (const Case &c : cases) {
        // Preset so that a failed search can be seen to leave the caller's variable alone.
        QString value = QStringLiteral("untouched");
        EXPECT_EQ(ZrReadSettingsValue(text, QString::fromLatin1(c.section), QString::fromLatin1(c.key), value), c.found)
            << c.section << "/" << c.key;
        EXPECT_EQ(value, QString::fromLatin1(c.value)) << c.section << "/" << c.key;
    }
    QString copy = text;
    QTextStream stream(&copy);
    EXPECT_EQ(ZrReadSettingsValue(stream, QStringLiteral("Database"), QStringLiteral("PORT")), QStringLiteral("3050"));
}

TEST(WriteIniProfileString, BehavesLikeTheProfileFunctions)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Test.ini"));
    // Null and empty differ here: a null value removes the key and a null key removes the whole
    // section, while the empty value of "Second" is written as "Key=".
    const QString null;

    // The steps share one file, so their order matters: "expected" is the whole file after the
    // step, built on what the steps before it left. Values go in as UTF-8 literals and are stored
    // as Windows-1252, so ä becomes the single byte E4. Replacing a value also takes over the new
    // spelling of the key, Name to NAME, but keeps the section header as it was.
    struct Step {
        QString section;
        QString key;
        QString value;
        QByteArray expected;
    } steps[] = {
        {"Main", "Name", "\xC3\xA4\xC3\x9F \xC2\xAB\xC2\xBB", "[Main]\r\nName=\xE4\xDF \xAB\xBB\r\n"},
        {"main", "Port", "3050", "[Main]\r\nName=\xE4\xDF \xAB\xBB\r\nPort=3050\r\n"},
        {"Second", "Key", "", "[Main]\r\nName=\xE4\xDF \xAB\xBB\r\nPort=3050\r\n[Second]\r\nKey=\r\n"},
        {"MAIN", "NAME", "x", "[Main]\r\nNAME=x\r\nPort=3050\r\n[Second]\r\nKey=\r\n"},
        {"Main", "Port", null, "[Main]\r\nNAME=x\r\n[Second]\r\nKey=\r\n"},
        {"Main", "Missing", null, "[Main]\r\nNAME=x\r\n[Second]\r\nKey=\r\n"},
        {"main", null, "ignored", "[Second]\r\nKey=\r\n"},
    };
    for (const Step &step : steps) {
        EXPECT_TRUE(WriteIniProfileString(step.section, step.key, step.value, file));
        EXPECT_EQ(readSettingsFile(file), step.expected) << step.section.toStdString() << "/" << step.key.toStdString();
    }

    // Removing from a missing file creates nothing.
    const QString absent = dir.filePath(QStringLiteral("absent.ini"));
    EXPECT_TRUE(WriteIniProfileString(QStringLiteral("S"), QStringLiteral("K"), null, absent));
    EXPECT_FALSE(QFile::exists(absent));
    // A missing folder is not created, so the write fails. A null section fails as well, even
    // though the file exists.
    EXPECT_FALSE(WriteIniProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"),
                                       dir.filePath(QStringLiteral("no/folder.ini"))));
    EXPECT_FALSE(WriteIniProfileString(null, QStringLiteral("K"), QStringLiteral("v"), file));
}

TEST(WriteIniProfileString, KeepsCommentsLineEndsAndEncoding)
{
    QTemporaryDir dir;
    const QString unix = dir.filePath(QStringLiteral("unix.ini"));
    writeSettingsFile(unix, "; comment\n[A]\nx=1\n\n[B]\ny=2\n");
    // The new key follows the last entry of its section, before the blank line, and takes the
    // file's own "\n" instead of "\r\n".
    EXPECT_TRUE(WriteIniProfileString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"), unix));
    EXPECT_EQ(readSettingsFile(unix), QByteArray("; comment\n[A]\nx=1\nz=3\n\n[B]\ny=2\n"));

    const QString wide = dir.filePath(QStringLiteral("wide.ini"));
    // The length is given because the content holds zero bytes: 2 for the byte order mark and 5
    // UTF-16 units make 12. The added line has 5 more units, which gives 22, and ä is stored as E4
    // 00.
    writeSettingsFile(wide, QByteArray("\xFF\xFE[\0A\0]\0\r\0\n\0", 12));
    EXPECT_TRUE(WriteIniProfileString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("ä"), wide));
    EXPECT_EQ(readSettingsFile(wide), QByteArray("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\xE4\0\r\0\n\0", 22));
}
