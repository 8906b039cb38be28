/*
 * Checks File's reading and writing against real files in a temporary folder. JSON is exchanged
 * with python3 in both directions, so that File is not merely compared with itself. The writes
 * that need a resource limit or missing permissions run in a child process, and the parent then
 * looks at what is left on disk. The end of the file checks ZrAbstractCodeObject's place in Qt's
 * object system.
 */
#include "File.h"
#include "ZrTestSupport.h"
#include "ZrAbstractCodeObject.h"

#include "../../Platform/Tests/ZrChildProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs a python3 program with the given arguments; its exit code, -1 when it did not run.
int runPython(const QString &program, const QStringList &arguments = {})
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    // With -c the program text is no part of the arguments it sees: the first of them is
    // sys.argv[1].
    python.start(ZrTest::python3(), QStringList{QStringLiteral("-c"), program} + arguments);
    // waitForFinished also answers false when the process could not be started, so a missing
    // interpreter and a run of more than 30 s both end as -1, as does a crash.
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit)
        return -1;
    return python.exitCode();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // write() answers the number of bytes taken or -1, so a partial write counts as a failure too.
    // The destructor flushes and closes the file before the caller goes on to read it.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

class FileTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with an unusable
    // folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FileTest, ReadsWholeFilesAndNothingFromMissingOnes)
{
    // The literal is split because a hex escape swallows every hex digit after it, and "e" is one.
    // The explicit length keeps the embedded zero byte: 2 letters, 2 + 2 bytes for the umlaut and
    // the sharp s, then e, zero and newline make 9.
    const QByteArray bytes("Gr\xc3\xbc\xc3\x9f" "e\0\n", 9);
    ASSERT_TRUE(writeFile(path("a.bin"), bytes));
    EXPECT_EQ(File::ReadAll(path("a.bin")), bytes);
    EXPECT_EQ(File::ReadAllText(path("a.bin")), QString::fromUtf8(bytes));

    EXPECT_TRUE(File::ReadAll(path("missing")).isEmpty());
    EXPECT_TRUE(File::ReadAllText(path("missing")).isEmpty());
    EXPECT_FALSE(File::ReadJson(path("missing")).isValid());
}

TEST_F(FileTest, ReadJsonOfFilesWrittenByPython)
{
    const int written = runPython(QStringLiteral(R"(
import json, os, sys
folder = sys.argv[1]
def put(name, text):
    with open(os.path.join(folder, name), 'w', encoding='utf-8') as f:
        f.write(text)
put('object.json', json.dumps({'name': 'Zo\u00eb', 'n': 3, 'list': [1, 'a', None]}))
put('array.json', json.dumps([True, 2.5, {'k': 'v'}]))
put('scalar.json', json.dumps(42))
put('broken.json', json.dumps({'a': 1})[:-1])
put('empty.json', '')
)"),
                                  {m_dir.path()});
    ASSERT_EQ(written, 0) << "python3 is needed";

    const QVariant object = File::ReadJson(path("object.json"));
    ASSERT_EQ(object.userType(), QMetaType::QVariantMap);
    const QVariantMap map = object.toMap();
    EXPECT_EQ(map.value("name").toString(), QString::fromUtf8("Zo\xc3\xab"));
    EXPECT_EQ(map.value("n").toInt(), 3);
    EXPECT_EQ(map.value("list").toList().size(), 3);

    const QVariant array = File::ReadJson(path("array.json"));
    ASSERT_EQ(array.userType(), QMetaType::QVariantList);
    EXPECT_EQ(array.toList().value(1).toDouble(), 2.5);
    EXPECT_EQ(array.toList().value(2).toMap().value("k").toString(), "v");

    // 42 is valid JSON, yet it gives an invalid QVariant just like a cut-off, an empty or a
    // missing file: the result does not tell these cases apart.
    for (const char *name : {"scalar.json", "broken.json", "empty.json", "missing.json"})
        EXPECT_FALSE(File::ReadJson(path(name)).isValid()) << name;
}

TEST_F(FileTest, WrittenObjectIsReadBackByPython)
{
    const QJsonObject object{{"name", QString::fromUtf8("Zo\xc3\xab")},
                             {"n", 42},
                             {"x", 1.5},
                             {"list", QJsonArray{1, "a", QJsonValue(), true}},
                             {"nested", QJsonObject{{"k", false}}}};
    const QString target = path("deep/er/object.json");
    ASSERT_TRUE(File::Write(target, object)) << "the missing folders are created";

    EXPECT_EQ(runPython(QStringLiteral(R"(
import json, sys
with open(sys.argv[1], encoding='utf-8') as f:
    d = json.load(f)
sys.exit(0 if d == {'name': 'Zo\u00eb', 'n': 42, 'x': 1.5, 'list': [1, 'a', None, True], 'nested': {'k': False}} else 1)
)"),
                        {target}),
              0);
    EXPECT_EQ(File::ReadJson(target).toMap(), object.toVariantMap());
    // Four spaces are the first level of QJsonDocument's indented form; the compact form has no
    // line breaks.
    EXPECT_TRUE(File::ReadAll(target).contains("\n    \"n\": 42")) << "indented text";
}

TEST_F(FileTest, WriteReplacesALongerFileWithExactlyTheNewBytes)
{
    const QString target = path("a.txt");
    // The old content is far longer than the new one, so a write that did not cut the file would
    // leave some of the x behind "short".
    ASSERT_TRUE(writeFile(target, QByteArray(1000, 'x')));
    ASSERT_TRUE(File::Write(target, QByteArray("short")));
    EXPECT_EQ(File::ReadAll(target), QByteArray("short"));
    ASSERT_TRUE(File::Write(target, QByteArray()));
    // Writing nothing must leave an empty file, not remove it. The size alone would not show this,
    // as QFile answers 0 for a missing file too.
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(QFile(target).size(), 0);
}

TEST_F(FileTest, WriteBelowARegularFileFails)
{
    ASSERT_TRUE(writeFile(path("plain"), "x"));
    EXPECT_FALSE(File::Write(path("plain/a.txt"), QByteArray("data")));
    EXPECT_FALSE(File::Write(path("plain/sub/a.txt"), QJsonObject{{"a", 1}}));
    EXPECT_EQ(File::ReadAll(path("plain")), QByteArray("x"));
}

TEST_F(FileTest, ShortWriteFailsAndKeepsTheOldFile)
{
    const QString target = path("data.bin");
    const QByteArray old(3000, 'o');
    ASSERT_TRUE(writeFile(target, old));

    // The limit holds for the whole process, hence the child. Its code is 0 when Write reports
    // failure, 1 when it reports success and 3 when the limit could not be set. SIGXFSZ is ignored
    // because it would otherwise end the process; with it ignored, the write that goes past the
    // limit returns an error.
    const int result = ZrTest::runInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The 3000 old bytes fit below the limit, the 100000 new ones do not.
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        return File::Write(target, QByteArray(100000, 'n')) ? 1 : 0;
    });
    EXPECT_EQ(result, 0) << "a short write must report false";
    EXPECT_EQ(File::ReadAll(target), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"data.bin"}) << "no temporary file left";
}

TEST_F(FileTest, WriteInAFolderWithoutWritePermissionFailsAndKeepsTheOldFile)
{
    // As root the folder's permission would not stop the write: the child runs as nobody.
    const bool root = ::geteuid() == 0;
    const QString folder = path("locked");
    const QString target = folder + "/a.txt";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(target, "old"));
    if (root) {
        // The temporary folder is open to its owner only; the other user must be able to pass
        // through it, or the write would fail for the wrong reason.
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), ZrTest::kNobody, ZrTest::kNobody), 0);
    }
    // The file itself stays writable for everyone and only its folder is closed to new, renamed or
    // removed entries, so a failure comes from the folder's permission alone.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

    const int result = ZrTest::runInChild([&] { return File::Write(target, QByteArray("new")) ? 1 : 0; },
                                  root ? ZrTest::kNobody : uid_t(-1));
    EXPECT_EQ(result, 0);
    // The folder gets its write permission back afterwards: without it QTemporaryDir could not
    // remove the file inside when run as an ordinary user.
    EXPECT_EQ(File::ReadAll(target), QByteArray("old"));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

TEST(ZrAbstractCodeObject, IsAQObjectOfItsOwnClassWithoutParent)
{
    ZrAbstractCodeObject object;
    EXPECT_TRUE(object.inherits("QObject"));
    EXPECT_TRUE(object.inherits("ZrAbstractCodeObject"));
    EXPECT_EQ(object.parent(), nullptr);
    // A class without Q_OBJECT would share QObject's meta-object and answer "QObject" here.
    EXPECT_STREQ(object.metaObject()->className(), "ZrAbstractCodeObject");
    EXPECT_EQ(object.metaObject()->superClass(), &QObject::staticMetaObject);
    EXPECT_EQ(object.qt_metacast("ZrAbstractCodeObject"), &object);
}
