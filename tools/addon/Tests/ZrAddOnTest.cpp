/*
 * Tests the whole path of an add-on package: a definition file lists sources with a kind,
 * CreateAddOn packs them into a tar archive, and InstallAddOn unpacks that into a folder beside
 * the package, named after it. Python's tarfile module acts as an independent reader and writer,
 * so the archive format is not checked only against the code under test. Progress and installed
 * files come back through callbacks, which the helpers record for comparison. Each test works in a
 * temporary folder of its own, and python3 must be on the path.
 */
#include "ZrAddOn.h"
#include "ZrProgMeter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs a Python program with arguments; its standard output, or the error output with ok false.
QByteArray python(const char *program, const QStringList &arguments, bool *ok)
{
    QProcess process;
    // With -c Python puts "-c" into sys.argv[0], so the given arguments start at sys.argv[1].
    process.start(QStringLiteral("python3"),
                  QStringList{QStringLiteral("-c"), QString::fromUtf8(program)} + arguments);
    // False as well when python3 could not be started or needs more than 60 seconds.
    const bool finished = process.waitForFinished(60000);
    *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return *ok ? process.readAllStandardOutput() : process.readAllStandardError();
}

// Makes the parent folders first. Comparing the written size catches a short write, and empty data
// counts as success because 0 bytes are asked for and written.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The marker keeps a file that cannot be opened apart from an empty one such as start.mac.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The returned bytes are a temporary that lives until the end of the calling expression, long
// enough to be passed straight into a call but not to keep a pointer to.
QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

// Records the progress calls, so a test can compare the announced limit with the steps really
// made.
struct Meter : ZrProgMeter
{
    void notify(const char *text) override { notes.push_back(text); }
    void setLimit(int value) override { limit = value; }
    void start(const char *text, int) override { started.push_back(text); }
    void progMeter() override { ++steps; }
    std::vector<std::string> notes;
    std::vector<std::string> started;
    // Starts at -1 so that a limit never set differs from a limit of 0.
    int limit = -1;
    int steps = 0;
};

// Holds copies of the callback's texts, so they stay valid after the callback returns.
struct Installed
{
    std::string path;
    std::string symbol;
    std::string comments;
};

// The context must be the address of a std::vector<Installed>: it is passed as an untyped pointer
// and cast back without a check.
void collect(void *context, const char *path, const char *symbol, const char *comments)
{
    static_cast<std::vector<Installed> *>(context)->push_back({path, symbol, comments});
}

// Every file below a folder, relative, sorted.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDir root(folder);
    // A lambda cannot call itself by name here, so it receives itself as its first argument.
    const auto walk = [&](const auto &self, const QString &dir) -> void {
        // Hidden and System bring in dot files, broken links and special files, so nothing left
        // behind by an install escapes the listing.
        for (const QFileInfo &info : QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                             | QDir::System | QDir::Hidden)) {
            files << root.relativeFilePath(info.filePath());
            // A link is listed but not entered, which keeps the walk inside the folder and free of
            // loops.
            if (info.isDir() && !info.isSymLink())
                self(self, info.filePath());
        }
    };
    walk(walk, folder);
    files.sort();
    return files;
}

// Prints one line per entry: name, type, size and time. Type 0 is a regular file in the tar
// format.
const char *kListArchive = R"(
import sys, tarfile
with tarfile.open(sys.argv[1]) as t:
    for m in t.getmembers():
        print(m.name, m.type.decode(), m.size, m.mtime)
)";

} // namespace

// Files listed in a definition come back from the package with their bytes and times; Python's
// tar reader agrees on the archive's entries; sources that are no files are left out.
TEST(ZrAddOn, DefinitionPackageAndInstallRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sources = dir.filePath(QStringLiteral("src"));
    // The length is given because the data holds a zero byte: 5 + 1 + 6 = 12. Without it the text
    // would end after "motor".
    ASSERT_TRUE(writeFile(sources + QStringLiteral("/Motor.mod"), QByteArray("motor\0symbol", 12)));
    // 3,000 is no multiple of tar's 512-byte block, so the entry needs padding up to 3,072.
    ASSERT_TRUE(writeFile(sources + QStringLiteral("/Pump.MOD"), QByteArray(3000, 'p')));
    ASSERT_TRUE(writeFile(sources + QStringLiteral("/start.mac"), QByteArray()));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("export/rel.prg")), QByteArray("relative")));
    {
        // The file must be open for setFileTime, and the scope closes it before packing. A fixed
        // time long past shows that the time is carried over and not simply the time of
        // installing.
        QFile motor(sources + QStringLiteral("/Motor.mod"));
        ASSERT_TRUE(motor.open(QIODevice::ReadWrite));
        ASSERT_TRUE(motor.setFileTime(QDateTime::fromSecsSinceEpoch(1600000000),
                                      QFileDevice::FileModificationTime));
    }

    // The definition lies beside rel.prg, so the relative source below is found from the
    // definition's folder and not from the working folder.
    const QString definition = dir.filePath(QStringLiteral("export/pack.def"));
    int handle = 0;
    ASSERT_EQ(CreateDefFile(&handle, local(definition)), 0);
    EXPECT_NE(handle, 0);
    // Six adds lead to four entries. AddFile accepts a source without looking for it; "A:Motor" is
    // no file and the second Motor.mod is a repeat, and both are absent from the package. The
    // first letter of the kind, in upper case, becomes the entry's folder: "mod" and "mac" give M,
    // "a" gives A.
    const struct
    {
        QString source;
        const char *kind;
    } adds[] = {{sources + QStringLiteral("/Motor.mod"), "mod"},
                {sources + QStringLiteral("/Pump.MOD"), "a"},
                {sources + QStringLiteral("/start.mac"), "mac"},
                {QStringLiteral("rel.prg"), "prg"},
                {QStringLiteral("A:Motor"), "mod"},
                {sources + QStringLiteral("/Motor.mod"), "mod"}};
    for (const auto &add : adds)
        EXPECT_EQ(AddFile(&handle, local(add.source), add.kind), 0) << qPrintable(add.source);
    EXPECT_EQ(CloseDefFile(&handle), 0);
    // Closing sets the caller's handle back to 0.
    EXPECT_EQ(handle, 0);

    const QString package = dir.filePath(QStringLiteral("export/pack.adn"));
    Meter createMeter;
    ASSERT_EQ(CreateAddOn(local(definition), local(package), &createMeter), 0);
    // Limit and steps count the files packed, not the six lines of the definition.
    EXPECT_EQ(createMeter.limit, 4);
    EXPECT_EQ(createMeter.steps, 4);

    bool ok = false;
    const QByteArray listing = python(kListArchive, {package}, &ok);
    ASSERT_TRUE(ok) << listing.constData();
    const auto mtime = [](const QString &path) {
        return QByteArray::number(QFileInfo(path).lastModified().toSecsSinceEpoch());
    };
    // Entries stand in the order they were added. Only Motor.mod has a fixed time; the others are
    // read from the disk.
    EXPECT_EQ(listing,
              "M/Motor.mod 0 12 1600000000\nA/Pump.MOD 0 3000 "
                  + mtime(sources + QStringLiteral("/Pump.MOD")) + "\nM/start.mac 0 0 "
                  + mtime(sources + QStringLiteral("/start.mac")) + "\nP/rel.prg 0 8 "
                  + mtime(dir.filePath(QStringLiteral("export/rel.prg"))) + "\n");

    std::vector<Installed> installed;
    Meter installMeter;
    ASSERT_EQ(InstallAddOn(local(package), &installMeter, collect, &installed, 0), 0);
    const QString target = dir.filePath(QStringLiteral("export/pack"));
    ASSERT_EQ(installed.size(), 4u);
    // The symbol is the entry's name with a backslash for the slash, and the comment is the
    // package's name without its extension.
    const struct
    {
        const char *entry;
        const char *symbol;
        QString source;
    } expected[] = {{"M/Motor.mod", "M\\Motor.mod", sources + QStringLiteral("/Motor.mod")},
                    {"A/Pump.MOD", "A\\Pump.MOD", sources + QStringLiteral("/Pump.MOD")},
                    {"M/start.mac", "M\\start.mac", sources + QStringLiteral("/start.mac")},
                    {"P/rel.prg", "P\\rel.prg", dir.filePath(QStringLiteral("export/rel.prg"))}};
    for (size_t i = 0; i < 4; ++i) {
        const QString path = target + QLatin1Char('/') + QLatin1String(expected[i].entry);
        EXPECT_EQ(installed[i].path, path.toStdString());
        EXPECT_EQ(installed[i].symbol, expected[i].symbol);
        EXPECT_EQ(installed[i].comments, "pack");
        EXPECT_EQ(readFile(path), readFile(expected[i].source)) << expected[i].entry;
    }
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/M/Motor.mod")).lastModified().toSecsSinceEpoch(),
              1600000000);
    EXPECT_EQ(installMeter.limit, 4);
    EXPECT_EQ(installMeter.steps, 4);

    // Installing again replaces the files.
    installed.clear();
    // The files of the first install are still there, and the meter may be null.
    EXPECT_EQ(InstallAddOn(local(package), nullptr, collect, &installed, 0), 0);
    EXPECT_EQ(installed.size(), 4u);
}

// An archive written by another tar writer installs too.
TEST(ZrAddOn, InstallsArchivesOfPythonsTarWriter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    bool ok = false;
    // The folder entry comes first. The file's name is 6 + 90 + 4 = 100 characters long, exactly
    // filling the tar header's name field, so no terminating zero follows it.
    const QByteArray out = python(R"(
import io, sys, tarfile
with tarfile.open(sys.argv[1], 'w', format=tarfile.USTAR_FORMAT) as t:
    d = tarfile.TarInfo('B/sub'); d.type = tarfile.DIRTYPE; t.addfile(d)
    data = b'x' * 700
    i = tarfile.TarInfo('B/sub/' + 'n' * 90 + '.mod'); i.size = len(data); t.addfile(i, io.BytesIO(data))
)",
                                  {dir.filePath(QStringLiteral("py.adn"))}, &ok);
    ASSERT_TRUE(ok) << out.constData();
    std::vector<Installed> installed;
    ASSERT_EQ(InstallAddOn(local(dir.filePath(QStringLiteral("py.adn"))), nullptr, collect,
                           &installed, 0),
              0);
    // The folder is not reported, and the symbol keeps only the first folder and the file name:
    // "sub" is dropped.
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_EQ(installed[0].symbol, "B\\" + std::string(90, 'n') + ".mod");
    EXPECT_EQ(readFile(QString::fromStdString(installed[0].path)), QByteArray(700, 'x'));
}

// Entries that would land outside the target folder, links and other special entries refuse the
// whole package before anything is written.
TEST(ZrAddOn, HostileEntriesAreRefusedBeforeAnythingIsWritten)
{
    // A harmless entry always precedes the bad one, so an installer that wrote while still reading
    // would leave A/first.mod behind.
    const char *writer = R"(
import io, sys, tarfile
kind, name = sys.argv[2], sys.argv[3]
with tarfile.open(sys.argv[1], 'w', format=tarfile.GNU_FORMAT) as t:
    ok = tarfile.TarInfo('A/first.mod'); ok.size = 2; t.addfile(ok, io.BytesIO(b'ok'))
    i = tarfile.TarInfo(name)
    if kind == 'file':
        i.size = 4; t.addfile(i, io.BytesIO(b'evil'))
    else:
        i.type = {'symlink': tarfile.SYMTYPE, 'hardlink': tarfile.LNKTYPE, 'fifo': tarfile.FIFOTYPE,
                  'chr': tarfile.CHRTYPE, 'dir': tarfile.DIRTYPE}[kind]
        i.linkname = sys.argv[4] if len(sys.argv) > 4 else ''
        t.addfile(i)
)";
    // The arguments are the entry's kind, its name and, for links, the target. The long name has
    // 122 characters, more than the 100 of the header field, so the GNU format puts an extra entry
    // before it. The hard link is refused although its target is in the same package.
    const struct
    {
        const char *name;
        QStringList arguments;
    } cases[] = {
        {"parent", {"file", "../evil.mod"}},
        {"parent inside", {"file", "A/../../evil.mod"}},
        {"absolute", {"file", "/tmp/evil.mod"}},
        {"dot", {"file", "A/./evil.mod"}},
        {"empty component", {"file", "A//evil.mod"}},
        {"long name (GNU extension)", {"file", "A/" + QString(120, 'l')}},
        {"symlink", {"symlink", "A/link.mod", "/etc/passwd"}},
        {"hardlink", {"hardlink", "A/hard.mod", "A/first.mod"}},
        {"fifo", {"fifo", "A/fifo.mod"}},
        {"device", {"chr", "A/dev.mod"}},
        {"parent folder", {"dir", "A/.."}},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The package sits one level down, so "../evil.mod", taken from work/pack, would land in
        // work, where the listing below would show it.
        const QString package = dir.filePath(QStringLiteral("work/pack.adn"));
        QDir().mkpath(dir.filePath(QStringLiteral("work")));
        bool ok = false;
        const QByteArray out = python(writer, QStringList{package} + c.arguments, &ok);
        ASSERT_TRUE(ok) << c.name << ": " << out.constData();
        std::vector<Installed> installed;
        Meter meter;
        EXPECT_EQ(InstallAddOn(local(package), &meter, collect, &installed, 0), ZrAddOnRefused)
            << c.name;
        EXPECT_TRUE(installed.empty()) << c.name;
        // A refusal is told to the user exactly once.
        EXPECT_EQ(meter.notes.size(), 1u) << c.name;
        // Not even the empty target folder may have been made.
        EXPECT_EQ(filesBelow(dir.path()).join(QLatin1Char(' ')).toStdString(), "work work/pack.adn")
            << c.name;
    }
}

// A link already inside the target folder is never followed; damaged and missing packages fail.
TEST(ZrAddOn, LinksInTheTargetDamagedAndMissingPackagesFail)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("Motor.mod"));
    ASSERT_TRUE(writeFile(source, QByteArray(1500, 'm')));
    const QString definition = dir.filePath(QStringLiteral("pack.def"));
    // Written by hand in the definition's own format: kind, tab, path, newline.
    ASSERT_TRUE(writeFile(definition, "mod\t" + local(source) + "\n"));
    const QString package = dir.filePath(QStringLiteral("pack.adn"));
    ASSERT_EQ(CreateAddOn(local(definition), local(package), nullptr), 0);

    const QString outside = dir.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    QDir().mkpath(dir.filePath(QStringLiteral("pack")));
    // M is the folder Motor.mod would go into, so following the link would put the file into
    // "outside".
    ASSERT_TRUE(QFile::link(outside, dir.filePath(QStringLiteral("pack/M"))));
    EXPECT_EQ(InstallAddOn(local(package), nullptr, nullptr, nullptr, 0), ZrAddOnCannotWrite);
    EXPECT_TRUE(QDir(outside).isEmpty());

    const QByteArray whole = readFile(package);
    // The archive is a 512-byte header, 1,500 bytes padded to 1,536, then the end blocks. Cutting
    // at 2,048 loses just the end, cutting at 1,024 leaves 512 bytes of data. Changing the first
    // letter of the name makes the header's sum differ from the stored checksum.
    const struct
    {
        const char *name;
        QByteArray bytes;
        int result;
    } cases[] = {
        {"no end block", whole.left(512 + 1536), ZrAddOnDamaged},
        {"data cut short", whole.left(1024), ZrAddOnDamaged},
        {"bad checksum", QByteArray(whole).replace(0, 1, "X"), ZrAddOnDamaged},
        {"not an archive", QByteArray(2048, 'a'), ZrAddOnDamaged},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("bad.adn"));
        ASSERT_TRUE(writeFile(path, c.bytes));
        EXPECT_EQ(InstallAddOn(local(path), nullptr, nullptr, nullptr, 0), c.result) << c.name;
        // Damage is found before the target folder is created.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("bad")))) << c.name;
    }
    EXPECT_EQ(
        InstallAddOn(local(dir.filePath(QStringLiteral("none.adn"))), nullptr, nullptr, nullptr, 0),
        ZrAddOnCannotOpen);
    EXPECT_EQ(CreateAddOn(local(dir.filePath(QStringLiteral("none.def"))), local(package), nullptr),
              ZrAddOnCannotOpen);
}

// Two definitions open at once must not mix, refused arguments must leave no line behind, and a
// closed handle must no longer be known.
TEST(ZrAddOn, DefinitionHandlesAndArguments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int first = 0;
    int second = 0;
    ASSERT_EQ(CreateDefFile(&first, local(dir.filePath(QStringLiteral("a.def")))), 0);
    ASSERT_EQ(CreateDefFile(&second, local(dir.filePath(QStringLiteral("b.def")))), 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(AddFile(&first, "x.mod", "mod"), 0);
    // A null kind is allowed and written as an empty one, so the line starts with the tab.
    EXPECT_EQ(AddFile(&second, "y.mod", nullptr), 0);
    // Tab and newline separate the fields and lines of a definition, so a path containing either
    // could not be read back.
    EXPECT_EQ(AddFile(&first, "two\nlines", "mod"), ZrAddOnBadArgument);
    EXPECT_EQ(AddFile(&first, "tab\there", "mod"), ZrAddOnBadArgument);
    EXPECT_EQ(AddFile(&first, "", "mod"), ZrAddOnBadArgument);
    // Closing through a copy leaves the old number in "first", so the later calls really test a
    // closed handle and not 0.
    int closedFirst = first;
    EXPECT_EQ(CloseDefFile(&closedFirst), 0);
    EXPECT_EQ(CloseDefFile(&second), 0);
    EXPECT_EQ(AddFile(&first, "z.mod", "mod"), ZrAddOnUnknownHandle);
    EXPECT_EQ(CloseDefFile(&first), ZrAddOnUnknownHandle);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("a.def"))), QByteArray("mod\tx.mod\n"));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("b.def"))), QByteArray("\ty.mod\n"));
    // The definition's folder is not created on demand.
    int none = 0;
    EXPECT_EQ(CreateDefFile(&none, local(dir.filePath(QStringLiteral("missing/c.def")))),
              ZrAddOnCannotWrite);
    EXPECT_EQ(CreateDefFile(nullptr, "x.def"), ZrAddOnBadArgument);
    EXPECT_EQ(InitDll(), 0);
}
