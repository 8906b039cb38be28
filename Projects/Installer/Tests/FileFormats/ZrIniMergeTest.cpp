/*
 * Exercises merging a delivered ".new" INI file into the installed one, along with reading and
 * rewriting single entries. The tests lay out files in a temporary folder, make the call and then
 * compare exact bytes, the content as configparser sees it, or owner and mode. A rewrite goes
 * through a file named like the target plus ".$$$", so many tests also check what is left under
 * that name. The later tests deal with replacing that fails, symbolic links in place of INI files
 * and temporary names that are already taken. Some of them switch to or hand files to another user
 * and need the rights to do so.
 */
#include "ZrIniMerge.h"

#include "ZrFileFormatsTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace ZrFileFormatsTest;

namespace {

class ZrIniMergeTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The functions under test take narrow paths. The returned string is a temporary, so its
    // c_str() is valid only within the calling expression, which is how the tests use it.
    static std::string native(const QString &path) { return QFile::encodeName(path).toStdString(); }

    // The file as Python's configparser reads it: {section: {key: value}}.
    static QJsonObject parsed(const QString &file)
    {
        // optionxform = str keeps the case of keys, so tests can see which spelling ended up in
        // the file. The outer list is there because the helper returns a JSON array.
        const QJsonArray result = runPythonJson(QStringLiteral(R"(
import configparser, json, sys
parser = configparser.ConfigParser(interpolation=None, strict=False)
parser.optionxform = str
parser.read(sys.argv[1], encoding='cp1252')
json.dump([{name: dict(parser.items(name)) for name in parser.sections()}], sys.stdout)
)"),
                                                QJsonArray(), {file});
        return result.at(0).toObject();
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ZrIniMergeTest, MergeKeepsWhatIsSet)
{
    // A value already set wins, an empty one is filled, and a delivered key without a value adds
    // nothing. New keys go to the end of their section, new sections to the end of the file, and
    // delivered values lose outer blanks and trailing comments.
    const struct Case
    {
        const char *installed;
        const char *delivered;
        // The layout is normalised as well: blank lines are dropped except for one before each
        // later header. A filled line takes the delivered spelling of its key ("X" for "x") but
        // keeps its own comment, and added lines follow the installed file's line ends.
        const char *result;
    } cases[] = {
        {"[General]\nPath=C:\\A\n", "[General]\nPath=C:\\B\n", "[General]\nPath=C:\\A\n"},
        {"[General]\nPath=\n", "[General]\nPath=C:\\B\n", "[General]\nPath=C:\\B\n"},
        {"[General]\nPath=a\n", "[General]\nNew=\n", "[General]\nPath=a\n"},
        {"[General]\nPath=a\n\n[Other]\nx=1\n", "[General]\nKey = v w \n",
         "[General]\nPath=a\nKey=v w\n\n[Other]\nx=1\n"},
        {"[General]\nPath=a", "[Added]\nKey=1 ; note\n", "[General]\nPath=a\n\n[Added]\nKey=1\n"},
        {"; head\n\n[A]\n\n; c\nx=\t; kept\n\n\n[B]\ny=2\n", "[a]\nX=1\n",
         "; head\n[A]\n; c\nX=1\t; kept\n\n[B]\ny=2\n"},
        // Keys before the first header, lines without "=" and comment lines are not merged.
        {"[A]\n", "k=1\n; [B]\n[B]\nno equals\n  ; x=1\n", "[A]\n"},
        {"[A]\r\nx=1\r\n", "[A]\ny=2\n", "[A]\r\nx=1\r\ny=2\n"},
    };
    for (const Case &c : cases) {
        writeFile(path("Config.ini"), c.installed);
        writeFile(path("Config.ini.new"), c.delivered);
        EXPECT_TRUE(ApplyNewIniFile(native(path("Config.ini.new")).c_str())) << c.installed;
        // The comparison is on bytes, not parsed content, because spacing, comments and line ends
        // are part of what is expected.
        EXPECT_EQ(readFile(path("Config.ini")), QByteArray(c.result)) << c.installed << "+" << c.delivered;
        EXPECT_FALSE(QFile::exists(path("Config.ini.new")));
        EXPECT_FALSE(QFile::exists(path("Config.ini.$$$")));
    }
}

TEST_F(ZrIniMergeTest, NewFileWithoutInstalledOneIsCopied)
{
    // The suffix is recognised in upper case too, and the target name is the rest of the name,
    // unchanged.
    writeFile(path("Fresh.INI.NEW"), "[A]\nx=1\n");
    EXPECT_TRUE(ApplyNewIniFile(native(path("Fresh.INI.NEW")).c_str()));
    EXPECT_EQ(readFile(path("Fresh.INI")), "[A]\nx=1\n");
    EXPECT_FALSE(QFile::exists(path("Fresh.INI.NEW")));
    writeFile(path("Other.ini"), "[A]\n");
    // A name without the ".new" suffix counts as success and leaves the file as it is.
    EXPECT_TRUE(ApplyNewIniFile(native(path("Other.ini")).c_str()));
    EXPECT_EQ(readFile(path("Other.ini")), "[A]\n");
}

TEST_F(ZrIniMergeTest, LookupsFollowTheLenientRules)
{
    // "[ Spaced ]" isn't found as "Spaced", and blanks before a key belong to its name, so only "
    // lead" finds that line. Blanks after a key don't count. From the value of Uml the tab and the
    // control byte disappear, while byte 0xe4 comes through unconverted.
    writeFile(path("a.ini"), "[ Spaced ]\nk=1\n[S]\n  lead=1\nTrail  =  v ; c\nUml=\xe4\t\x01x\n");
    const struct Case
    {
        const char *section;
        const char *key;
        int result;
        const char *value;
    } cases[] = {{"Spaced", "k", 0, ""},       {"s", "lead", 0, ""},       {"s", "  lead", 1, "1"},
                 {"S", "TRAIL", 1, "v"},       {"S", "uml", 1, "\xe4x"},   {"S", "missing", 0, ""}};
    for (const Case &c : cases) {
        std::string value;
        // Here 1 means found and 0 not found, and in the latter case the value is empty.
        EXPECT_EQ(ReadIniString(native(path("a.ini")).c_str(), c.section, c.key, value), c.result) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
    std::string untouched = "old";
    // IniReadString also returns 1 for a file that doesn't exist, so only the untouched value
    // shows that nothing was read.
    EXPECT_EQ(IniReadString(native(path("missing.ini")).c_str(), "S", "k", untouched), 1);
    EXPECT_EQ(untouched, "old");
}

TEST_F(ZrIniMergeTest, WriteReplacesEveryLineOfTheKey)
{
    writeFile(path("w.ini"), "[S]\nk=1\n K = 2 ;c\n[T]\nk=3\n");
    // 0604 is an unlikely default mode, so finding it again below shows that the rewrite carried
    // the mode over.
    ASSERT_EQ(chmod(QFile::encodeName(path("w.ini")).constData(), 0604), 0);
    // Writing returns 0 for success and 1 for failure. "Key" must not match the lines of "k", so
    // it is added as a new line.
    EXPECT_EQ(WriteIniString(native(path("w.ini")).c_str(), "s", "Key", "x"), 0);
    EXPECT_EQ(readFile(path("w.ini")), "[S]\nk=1\n K = 2 ;c\nKey=x\n\n[T]\nk=3\n");
    // Unlike a lookup, a rewrite matches " K " as well: both lines get the new key and value, and
    // the second keeps its comment.
    EXPECT_EQ(WriteIniString(native(path("w.ini")).c_str(), "S", "k", "long value with = and blanks"), 0);
    EXPECT_EQ(readFile(path("w.ini")),
              "[S]\nk=long value with = and blanks\nk=long value with = and blanks ;c\nKey=x\n\n[T]\nk=3\n");
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(path("w.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    EXPECT_EQ(WriteIniString(native(path("missing.ini")).c_str(), "S", "k", "v"), 1);
    EXPECT_FALSE(QFile::exists(path("missing.ini.$$$")));
    // No fixed buffers: long lines and values stay whole.
    const std::string longValue(3000, 'v');
    writeFile(path("long.ini"), "[S]\nother=" + QByteArray(2000, 'o') + "\n");
    EXPECT_EQ(WriteIniEntry(native(path("long.ini")).c_str(), "S", "k", longValue.c_str(), false), 0);
    std::string read;
    EXPECT_EQ(IniReadString(native(path("long.ini")).c_str(), "S", "k", read), 1);
    EXPECT_EQ(read, longValue);
    // The 2000 characters of the neighbouring line must survive the rewrite as well.
    EXPECT_EQ(parsed(path("long.ini")).value("S").toObject().value("other").toString().size(), 2000);
}

TEST_F(ZrIniMergeTest, SystemIniMergesStartToolsAsOneList)
{
    // In System.ini the StartCenter section is a list. The delivered "B.EXE,z" goes to the front
    // and displaces "b.exe,y", as the program before the comma is compared without case. The list
    // is then renumbered, so the delivered key name "Any" is lost and a.exe moves to StartTool2.
    const QByteArray installed = "[StartCenter]\nStartTool1=a.exe,x\nStartTool2=b.exe,y\n[Other]\nk=1\n";
    const QByteArray delivered = "[StartCenter]\nAny=B.EXE,z\n[Other]\nn=2\n";
    writeFile(path("System.ini"), installed);
    writeFile(path("System.ini.new"), delivered);
    EXPECT_TRUE(ApplyNewIniFile(native(path("System.ini.new")).c_str()));
    const QJsonObject system = parsed(path("System.ini"));
    EXPECT_EQ(system.value("StartCenter").toObject(),
              (QJsonObject{{"StartTool1", "B.EXE,z"}, {"StartTool2", "a.exe,x"}}));
    EXPECT_EQ(system.value("Other").toObject(), (QJsonObject{{"k", "1"}, {"n", "2"}}));
    StartToolEntry tools[MaxStartTools];
    // The result is the number of tools read. The array counts from 0, so tools[1] is StartTool2.
    EXPECT_EQ(ReadStartTools(native(path("System.ini")).c_str(), tools), 2);
    EXPECT_EQ(tools[1].key, "StartTool2");
    EXPECT_EQ(tools[1].value, "a.exe,x");

    // Elsewhere, and under another header case, the section merges key by key.
    for (const char *name : {"Settings.ini", "lower/System.ini"}) {
        QDir().mkpath(path("lower"));
        writeFile(path(name), installed);
        writeFile(path(QString(name) + ".new"),
                  QString(name).startsWith("lower") ? "[startcenter]\nStartTool1=B.EXE,z\nStartTool3=c\n"
                                                    : "[StartCenter]\nStartTool1=B.EXE,z\nStartTool3=c\n");
        EXPECT_TRUE(ApplyNewIniFile(native(path(QString(name) + ".new")).c_str()));
        // The installed StartTool1 wins over the delivered one and only StartTool3 is new, which
        // is the ordinary merge.
        EXPECT_EQ(parsed(path(name)).value("StartCenter").toObject(),
                  (QJsonObject{{"StartTool1", "a.exe,x"}, {"StartTool2", "b.exe,y"}, {"StartTool3", "c"}}))
            << name;
    }
    // "system.ini" alone is not the suite's file.
    const QString current = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    writeFile(path("system.ini"), installed);
    writeFile(path("delivered.ini"), delivered);
    EXPECT_TRUE(MergeIniFile("system.ini", "delivered.ini"));
    QDir::setCurrent(current);
    // The key "Any" survives only in an ordinary merge; list handling would have renamed it to a
    // StartTool number.
    EXPECT_EQ(parsed(path("system.ini")).value("StartCenter").toObject().value("Any").toString(), "B.EXE,z");
}

TEST_F(ZrIniMergeTest, AppDataFansOutToUserCopies)
{
    const QString appData = path("AppData");
    // bob gets a folder but no Config.ini, to show that the merge creates no copy for him.
    ASSERT_TRUE(QDir().mkpath(appData + "/UserData/alice") && QDir().mkpath(appData + "/UserData/bob"));
    writeFile(appData + "/Config.ini", "[A]\nx=1\n");
    writeFile(appData + "/UserData/alice/Config.ini", "[A]\nx=alice\n");
    writeFile(appData + "/Config.ini.new", "[A]\nx=2\ny=3\n");
    EXPECT_TRUE(ApplyNewIniFile(native(appData + "/Config.ini.new").c_str()));
    EXPECT_EQ(parsed(appData + "/Config.ini").value("A").toObject(), (QJsonObject{{"x", "1"}, {"y", "3"}}));
    // alice's own x stays and she receives only the missing y, just as the installed file does.
    EXPECT_EQ(parsed(appData + "/UserData/alice/Config.ini").value("A").toObject(),
              (QJsonObject{{"x", "alice"}, {"y", "3"}}));
    EXPECT_FALSE(QFile::exists(appData + "/UserData/bob/Config.ini"));
    EXPECT_FALSE(QFile::exists(appData + "/Config.ini.new"));

    // Without UserData the installed file is merged and the ".new" file stays.
    const QString bare = path("x/appdata");
    ASSERT_TRUE(QDir().mkpath(bare));
    writeFile(bare + "/Config.ini", "[A]\n");
    writeFile(bare + "/Config.ini.new", "[A]\nz=1\n");
    EXPECT_TRUE(ApplyNewIniFile(native(bare + "/Config.ini.new").c_str()));
    EXPECT_EQ(readFile(bare + "/Config.ini"), "[A]\nz=1\n");
    EXPECT_TRUE(QFile::exists(bare + "/Config.ini.new"));
}

TEST_F(ZrIniMergeTest, FailedReplaceKeepsTheNewText)
{
    // In a sticky folder another user may create files but not replace ours.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    const QString shared = path("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    writeFile(shared + "/Config.ini", "[A]\nx=1\n");
    writeFile(shared + "/Config.ini.new", "[A]\ny=2\n");
    const std::string target = native(shared + "/Config.ini");
    // The child runs as another user, who can create "Config.ini.$$$" but can't rename it over a
    // file he doesn't own in this folder.
    EXPECT_EQ(ZrTest::runInChild([&] { return WriteIniString(target.c_str(), "A", "y", "2"); }, ZrTest::kNobody), 1);
    EXPECT_EQ(readFile(shared + "/Config.ini"), "[A]\nx=1\n");
    EXPECT_EQ(readFile(shared + "/Config.ini.$$$"), "[A]\nx=1\ny=2\n");
    // The leftover has to go so that the second attempt starts from the same state as the first.
    ASSERT_TRUE(QFile::remove(shared + "/Config.ini.$$$"));
    // The child reports through its result number, so true is turned into 0 and the expected 1
    // means the merge failed.
    EXPECT_EQ(ZrTest::runInChild([&] { return ApplyNewIniFile((target + ".new").c_str()) ? 0 : 1; }, ZrTest::kNobody),
              1);
    EXPECT_EQ(readFile(shared + "/Config.ini"), "[A]\nx=1\n");
    EXPECT_TRUE(QFile::exists(shared + "/Config.ini.new"));

    // A write cut short leaves the file and no temporary one.
    writeFile(path("big.ini"), "[A]\n" + QByteArray(6000, ';') + "\n");
    const std::string big = native(path("big.ini"));
    EXPECT_EQ(runWithFileSizeLimit(4096, [&] { return WriteIniString(big.c_str(), "A", "k", "v"); }), 1);
    EXPECT_EQ(readFile(path("big.ini")), "[A]\n" + QByteArray(6000, ';') + "\n");
    EXPECT_FALSE(QFile::exists(path("big.ini.$$$")));
}

TEST_F(ZrIniMergeTest, LinksAtTheIniNameAreSkipped)
{
    const QString outside = path("outside");
    const QString appData = path("AppData");
    ASSERT_TRUE(QDir().mkpath(outside) && QDir().mkpath(appData + "/UserData/alice")
                && QDir().mkpath(appData + "/UserData/carol"));
    const QByteArray secret = "[A]\nsecret=hunter2\n";
    writeFile(outside + "/app.ini", secret);
    ASSERT_EQ(::chmod(QFile::encodeName(outside + "/app.ini").constData(), 0600), 0);
    // The installation's own file, a user's copy and a whole user folder lead outside.
    ASSERT_TRUE(QFile::link("../outside/app.ini", appData + "/app.ini"));
    ASSERT_TRUE(QFile::link("../../../outside/app.ini", appData + "/UserData/alice/app.ini"));
    ASSERT_TRUE(QFile::link("../../outside", appData + "/UserData/bob"));
    writeFile(appData + "/UserData/carol/app.ini", "[A]\nx=1\n");
    writeFile(appData + "/app.ini.new", "[A]\nnew=2\n");

    // Skipped links don't count as a failure: the call still returns true and removes the ".new"
    // file.
    EXPECT_TRUE(ApplyNewIniFile(native(appData + "/app.ini.new").c_str()));
    EXPECT_EQ(readFile(outside + "/app.ini"), secret);
    struct stat st = {};
    ASSERT_EQ(::lstat(QFile::encodeName(outside + "/app.ini").constData(), &st), 0);
    EXPECT_EQ(st.st_mode, mode_t(S_IFREG | 0600));
    // A temporary or newly created file reached through bob's linked folder would show up in this
    // list.
    EXPECT_EQ(QDir(outside).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"app.ini"});
    for (const QString &link : {appData + "/app.ini", appData + "/UserData/alice/app.ini"})
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();
    // carol's copy is a regular file and must still be merged although other entries were skipped.
    EXPECT_EQ(readFile(appData + "/UserData/carol/app.ini"), "[A]\nx=1\nnew=2\n");
    EXPECT_FALSE(QFile::exists(appData + "/app.ini.new"));

    // Called on its own, a rewrite refuses the link too.
    EXPECT_EQ(WriteIniString(native(appData + "/app.ini").c_str(), "A", "k", "v"), 1);
    EXPECT_EQ(readFile(outside + "/app.ini"), secret);
    EXPECT_TRUE(QFileInfo(appData + "/app.ini").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(appData + "/app.ini.$$$"));
}

TEST_F(ZrIniMergeTest, PlantedTemporaryFileIsNotReused)
{
    const QString outside = path("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    const QString system = path("System.ini");
    const QString planted = system + ".$$$";
    const QByteArray original = "[StartCenter]\nStartTool1=a.exe\n[Secret]\npw=hunter2\n";
    // The rewrite puts a blank line before each later header, which is why this differs from the
    // original by more than the new section.
    const QByteArray expected = "[StartCenter]\nStartTool1=a.exe\n\n[Secret]\npw=hunter2\n\n[Other]\nn=2\n";
    const struct Case
    {
        const char *what;
        // The function must return void because the ASSERT macros leave it with a plain return.
        std::function<void()> plant;
        const char *held; // what the planted file's reader sees afterwards
    } cases[] = {
        {"file held open", [&] { writeFile(planted, ""); }, ""},
        {"symbolic link", [&] { ASSERT_TRUE(QFile::link(outside + "/file", planted)); }, "outside\n"},
        {"hard link",
         [&] {
             ASSERT_EQ(::link(QFile::encodeName(outside + "/file").constData(), QFile::encodeName(planted).constData()), 0);
         },
         "outside\n"},
    };
    for (const Case &c : cases) {
        // A user's private file: the rewrite keeps its owner and mode.
        writeFile(system, original);
        // Giving a file to another user needs root rights.
        ASSERT_EQ(::chown(QFile::encodeName(system).constData(), ZrTest::kNobody, ZrTest::kNobody), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(system).constData(), 0600), 0);
        writeFile(outside + "/file", "outside\n");
        // The outside file has to exist before this step because the hard link needs it. The
        // planted name is free again each round, since the merge before it has used it up.
        c.plant();
        // Opened before the merge, this handle stays with the planted file even after its name is
        // gone, so it would reveal new text written into that file.
        QFile held(planted);
        ASSERT_TRUE(held.open(QIODevice::ReadOnly)) << c.what;
        writeFile(path("System.ini.new"), "[Other]\nn=2\n");

        EXPECT_TRUE(ApplyNewIniFile(native(path("System.ini.new")).c_str())) << c.what;
        EXPECT_EQ(readFile(system), expected) << c.what;
        EXPECT_EQ(held.readAll(), QByteArray(c.held)) << c.what;
        EXPECT_EQ(readFile(outside + "/file"), "outside\n") << c.what;
        EXPECT_FALSE(QFileInfo::exists(planted)) << c.what;
        struct stat st = {};
        // lstat() looks at the entry itself, so a link left in place of System.ini would fail the
        // file type check below.
        ASSERT_EQ(::lstat(QFile::encodeName(system).constData(), &st), 0);
        EXPECT_EQ(st.st_mode, mode_t(S_IFREG | 0600)) << c.what;
        // The text arrives in a new file, so the owner has to be set on it explicitly to match the
        // old one.
        EXPECT_EQ(st.st_uid, ZrTest::kNobody) << c.what;
    }
}
