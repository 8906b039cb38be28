/*
 * Tests the extraction of tar archives, plain and gzipped, from the setup data file into a target
 * folder. A test stages files with writeFile() or has Python build an archive through packPy(),
 * packs it into setupData(), calls extract() and checks the result code, the collected Reports and
 * the disk. Headers are damaged with pyEdit(), which changes raw bytes. Where a failure brings up
 * a dialog, the extraction runs on a worker while a ModalDriver gives the answers, and TraceHook
 * lets a test change the disk between two steps of a running extraction.
 */
#include "ZrSetupTestSupport.h"
#include "ZrTestSupport.h"

#include "ZrLogger.h"
#include "ZrProcessesDialog.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QMessageBox>
#include <QPushButton>

#include <log4cpp/Category.hh>
#include <log4cpp/LayoutAppender.hh>
#include <log4cpp/Priority.hh>

#include <unistd.h>

#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace ZrSetupTest;

namespace {

// Parent folders are made as needed, and an existing file is truncated. With empty permissions the
// file keeps what the umask gives it. A failed open leaves just this helper through ASSERT_TRUE;
// the calling test runs on with the failure recorded.
void writeFile(const QString &path, const QByteArray &data, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

// A file that can't be opened gives the same empty array as an empty file, so the two can't be
// told apart by the result.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A linear congruential generator in unsigned arithmetic, which wraps at 32 bits, so one seed
// gives the same bytes on every run. Seed 7 becomes 3429651764 in the first step; shifted right by
// 16 that is 52332, whose low byte 0x6C is the first byte.
QByteArray pseudoRandom(int size, uint seed)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after a few steps, so the byte comes from
        // bits 16 to 23.
        data[i] = char(seed >> 16);
    }
    return data;
}

// Relative path and permission bits of everything below folder, sorted.
QStringList listing(const QString &folder)
{
    // %P leaves out the name of the starting folder and %M gives the mode as in "drwxr-xr-x", so
    // trees at different places can be compared. Because of -mindepth 1 the folder's own mode is
    // not in the list.
    QByteArray output;
    run("find", {folder, "-mindepth", "1", "-printf", "%P %M\n"}, QString(), &output);
    QStringList lines = QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
    // find reports entries in directory order, which can differ between two equal trees.
    lines.sort();
    return lines;
}

// Edits a file with Python; d is its bytes, fix(o) recomputes the checksum of the header at o.
void pyEdit(const QString &file, const QString &edit)
{
    // A tar checksum is the sum of the 512 header bytes with its own field, bytes 148 to 155,
    // counted as blanks; fix() therefore writes the blanks before it sums. The edit runs at module
    // level, where it sees d and fix, and may change the length of d through d[:].
    static const char script[] = R"(
import sys
d = bytearray(open(sys.argv[1], 'rb').read())
def fix(o):
    d[o + 148:o + 156] = b' ' * 8
    d[o + 148:o + 156] = b'%06o\0 ' % sum(d[o:o + 512])
exec(sys.argv[2])
open(sys.argv[1], 'wb').write(d)
)";
    run(ZrTest::python3(), {"-c", script, file, edit});
}

// Adds packPy() to the shared fixture, for archives that a staged tree would not yield, such as
// names with ".." in them or headers with altered bytes.
class ZrTarExtractionTest : public SetupDataTest
{
protected:
    // Setup.dat with the archive "X" made by Python's tarfile from entries, then edited.
    void packPy(const QString &entries, const QString &edit = QString(), bool compress = false)
    {
        QString tar = pyTar(path("stage/x.tar"), entries);
        // The edit is made on the uncompressed tar, so gzip afterwards wraps the damage in an
        // intact stream.
        if (!edit.isEmpty())
            pyEdit(tar, edit);
        if (compress) {
            // gzip replaces x.tar with x.tar.gz, hence the new suffix below. -f lets it overwrite
            // one from an earlier call, -n keeps the name and time out of the stream.
            run("gzip", {"-n", "-f", tar});
            tar += ".gz";
        }
        pack(setupData(), {{"X", tar}, {"Program", tar}});
    }
};

} // namespace

TEST_F(ZrTarExtractionTest, GnuArchivesExtractAsStaged)
{
    const QString program = path("stage/tree/Program");
    // A tar header has room for 100 bytes of name, so these two need GNU long name entries, one
    // because of the folder and one because of the file itself.
    writeFile(program + "/" + QString(120, 'L') + "/inside.txt", "in a long folder\n");
    writeFile(program + "/" + QString(150, 'n') + ".txt", "long name\n");
    // These sizes probe the 512-byte tar block: no data at all, exactly one block without padding,
    // and 300000 bytes, which are 585 blocks and 480 bytes, so that 32 bytes of padding follow.
    writeFile(program + "/empty", "");
    writeFile(program + "/block", QByteArray(512, 'b'));
    writeFile(program + "/big.bin", pseudoRandom(300000, 7));
    writeFile(program + QString::fromUtf8("/Grüße.txt"), "utf-8\n");
    writeFile(program + "/run.sh", "#!/bin/sh\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                  | QFile::ReadOther | QFile::ExeOther);
    writeFile(program + "/private", "p", QFile::ReadOwner | QFile::WriteOwner);
    writeFile(program + "/sub/deeper/x.ini", "[A]\nk=1\n");
    // This file is excluded below but still has a block of data in the archive; unless that is
    // passed over, the next header is read from the wrong place.
    writeFile(program + "/skip/big", QByteArray(512, 's'));
    writeFile(program + "/skip/after", "after the skipped entry\n");
    writeFile(path("stage/tree/AppData/System.ini"), "[StartCenter]\n");
    QDir().mkpath(path("stage/tree/AppData/Forms"));
    // Takes write permission from group and others, so that a umask of 002 while staging leaves
    // the same modes as one of 022.
    run("chmod", {"-R", "go-w", path("stage/tree")});
    pack(setupData(), {{"Program", gnuTar(path("stage/program.tar"), path("stage/tree"), {"Program"}, true)},
                       {"AppData", gnuTar(path("stage/appdata.tar"), path("stage/tree"), {"AppData"}, false)}});

    // The archive's top folder maps onto the target, whatever its name.
    Reports reports;
    // The excluded path is written as in the archive, with the top folder, although that folder's
    // name does not appear in the target.
    EXPECT_EQ(extract("Program", target(), reports, 0, {"Program/skip/big"}), ZrFileExtractor::ecNoError);
    EXPECT_TRUE(reports.errors.isEmpty()) << reports.errors.join('|').toStdString();
    EXPECT_FALSE(QFile::exists(target() + "/skip/big"));
    // With the excluded file gone from the staged tree as well, both trees have to match
    // completely: listing() covers names and modes, diff the contents.
    QFile::remove(program + "/skip/big");
    EXPECT_EQ(listing(target()), listing(program));
    run("diff", {"-r", program, target()});
    EXPECT_TRUE(QFile::exists(target() + QString::fromUtf8("/Grüße.txt")));

    int limit = 0;
    for (int value : reports.progress) {
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 101);
    }
    {
        ZrTarFileExtractor extractor(wizardTexts());
        // open() has to give a false value for the test to go on; that is its success.
        ASSERT_FALSE(extractor.open());
        limit = extractor.calculateLimit({"Program"});
    }
    // The progress reports are increments. Their sum has to pass nine tenths of the limit without
    // going beyond it.
    EXPECT_GT(reports.progressSum(), limit * 9 / 10);
    EXPECT_LE(reports.progressSum(), limit);
    // The second value tells the kind of step: 0 is a written file, while the update test below
    // also sees 1 for a deletion and 2 for a merge.
    EXPECT_EQ(reports.extracting.first().second, 0);

    // A plain tar in the same file; a target named like the top folder.
    const QString appData = path("work/AppData");
    QDir().mkpath(appData);
    Reports plain;
    EXPECT_EQ(extract("AppData", appData, plain), ZrFileExtractor::ecNoError);
    EXPECT_EQ(listing(appData), listing(path("stage/tree/AppData")));
    // The listing above would show a nested AppData/AppData; this check shows anything created
    // beside the target.
    EXPECT_TRUE(QDir(path("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) == QStringList({"AppData", "target"}));
}

// A tar normally ends with two zero blocks. One alone has to do as well, and either archive
// succeeds with a single progress step of 1.
TEST_F(ZrTarExtractionTest, EndBlockOnlyArchives)
{
    for (int blocks : {1, 2}) {
        writeFile(path("stage/zero.tar"), QByteArray(512 * blocks, '\0'));
        pack(setupData(), {{"Program", path("stage/zero.tar")}});
        Reports reports;
        EXPECT_EQ(extract("Program", target(), reports), 0);
        EXPECT_EQ(reports.progress, QList<int> {1});
        EXPECT_TRUE(reports.errors.isEmpty());
    }
}

// The database archives are the owner's alone whatever their headers say, the target and a
// folder already there included; the other archives keep the headers' modes.
TEST_F(ZrTarExtractionTest, DatabaseArchivesAreTheOwnersAlone)
{
    const QString staged = path("stage/tree/Database");
    writeFile(staged + "/Database.ini", "[Databases]\n");
    writeFile(staged + "/Data/Data1.fdb", QByteArray(4096, 'd'));
    // Staged as 0700, this file becomes 0755 through the chmod below: X adds execute to folders
    // and to files that already have an execute bit, which leaves the other two files at 0644.
    writeFile(staged + "/DataTest/run.sh", "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    run("chmod", {"-R", "u=rwX,go=rX", path("stage/tree")});
    const QString tar = gnuTar(path("stage/database.tar"), path("stage/tree"), {"Database"}, true);
    // The same tar goes in under four names, so a difference in the extracted modes can come from
    // the archive's name alone.
    pack(setupData(), {{"Database", tar}, {"UpgradeDatabase", tar}, {"Program", tar}, {"AppData", tar}});

    // Folders come out as 0700 and files as 0600, so run.sh loses its execute bit too.
    const QStringList ownersAlone = {"Data drwx------", "Data/Data1.fdb -rw-------", "DataTest drwx------",
                                     "DataTest/run.sh -rw-------", "Database.ini -rw-------"};
    const QStringList asPacked = {"Data drwxr-xr-x", "Data/Data1.fdb -rw-r--r--", "DataTest drwxr-xr-x",
                                  "DataTest/run.sh -rwxr-xr-x", "Database.ini -rw-r--r--"};
    // The second name is in lower case: the rule for the database archives has to ignore case just
    // as the search for an archive does.
    const struct
    {
        const char *archive;
        // Mode expected on the target folder itself, which listing() leaves out.
        mode_t target;
        QStringList listing;
    } cases[] = {
        {"Database", 0700, ownersAlone},
        {"upgradedatabase", 0700, ownersAlone},
        {"Program", 0755, asPacked},
        {"AppData", 0755, asPacked},
    };
    for (const auto &c : cases) {
        const QString target = path(QStringLiteral("work/") + c.archive);
        // The target and its "Data" folder exist beforehand with 0755, so the database cases pass
        // only if the extraction also tightens folders it did not create.
        QDir().mkpath(target + "/Data");
        run("chmod", {"-R", "0755", target});
        Reports reports;
        EXPECT_EQ(extract(c.archive, target, reports), ZrFileExtractor::ecNoError) << c.archive;
        EXPECT_TRUE(reports.errors.isEmpty()) << c.archive << ": " << reports.errors.join('|').toStdString();
        EXPECT_EQ(listing(target).join('|').toStdString(), c.listing.join('|').toStdString()) << c.archive;
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
        // The mask drops the file type, which st_mode carries beside the permission bits.
        EXPECT_EQ(status.st_mode & 07777, c.target) << c.archive;
    }
}

TEST_F(ZrTarExtractionTest, UpdateMergesIniFilesAndDeletes)
{
    const QString upgrade = path("stage/up/AppData");
    writeFile(upgrade + "/conf/app.ini", "[A]\nnew=2\n");
    // An empty entry ending in ".del" stands for a deletion: what goes is the name without the
    // suffix, be it a file or a folder with all its contents.
    writeFile(upgrade + "/old.dll.del", "");
    writeFile(upgrade + "/olddir.del", "");
    writeFile(upgrade + "/fresh.txt", "new file\n");
    const QString tar = gnuTar(path("stage/up.tar"), path("stage/up"), {"AppData"}, true);
    pack(setupData(), {{"AppData", tar}, {"UpgradeAppData", tar}});

    writeFile(target() + "/conf/app.ini", "[A]\nold=1\n");
    writeFile(target() + "/old.dll", "old");
    writeFile(target() + "/olddir/inner/file", "old");
    Reports reports;
    // In mode 1 the packed ini file is first written with ".new" added to its name, then merged
    // into the existing one and removed.
    EXPECT_EQ(extract("UpgradeAppData", target(), reports, 1), ZrFileExtractor::ecNoError);
    EXPECT_TRUE(reports.errors.isEmpty()) << reports.errors.join('|').toStdString();
    const QByteArray ini = readFile(target() + "/conf/app.ini");
    // Both keys must be there: overwriting the file would lose old=1, and leaving out the merge
    // would lose new=2.
    EXPECT_TRUE(ini.contains("old=1") && ini.contains("new=2")) << ini.toStdString();
    EXPECT_FALSE(QFile::exists(target() + "/conf/app.ini.new"));
    EXPECT_FALSE(QFile::exists(target() + "/old.dll"));
    EXPECT_FALSE(QFile::exists(target() + "/olddir"));
    EXPECT_EQ(readFile(target() + "/fresh.txt"), "new file\n");
    // Steps come in the order of the archive. One ini file gives two reports, 0 for writing and 2
    // for merging, both under the ".new" name; a deletion is reported under the name without
    // ".del".
    const QList<std::pair<QString, int>> expected {
        {target() + "/conf/app.ini.new", 0}, {target() + "/conf/app.ini.new", 2}, {target() + "/fresh.txt", 0},
        {target() + "/old.dll", 1},          {target() + "/olddir", 1},
    };
    EXPECT_EQ(reports.extracting, expected);

    // Installation mode writes the ini file itself.
    const QString fresh = path("work/fresh");
    QDir().mkpath(fresh);
    Reports install;
    // The fresh folder holds nothing for the ".del" entries to delete, and the extraction still
    // ends without an error.
    EXPECT_EQ(extract("UpgradeAppData", fresh, install, 0), ZrFileExtractor::ecNoError);
    EXPECT_EQ(readFile(fresh + "/conf/app.ini"), "[A]\nnew=2\n");
    EXPECT_EQ(install.extracting.first(), std::make_pair(fresh + "/conf/app.ini", 0));

    // A merge that fails ends the archive; the ".new" file stays.
    const QString blocked = path("work/blocked");
    // A folder in place of the ini file makes it impossible for the merge to write its result.
    // Mode 2, used below, merges as mode 1 does.
    QDir().mkpath(blocked + "/conf/app.ini");
    Reports failed;
    EXPECT_EQ(extract("UpgradeAppData", blocked, failed, 2), ZrFileExtractor::ecWriteError);
    EXPECT_EQ(failed.errors,
              QStringList {"Error writing to file.\nfile name: " + blocked + "/conf/app.ini\nsection name: UpgradeAppData"});
    EXPECT_TRUE(QFile::exists(blocked + "/conf/app.ini.new"));
}

// Each row must end with its code and text. Some rows are valid archives that expect 0, which
// shows that long folder names and repeated folder entries are not taken for damage.
TEST_F(ZrTarExtractionTest, DamagedArchivesStopWithTheirResult)
{
    // Octal 20000000000 is 2^31, one more than a signed 32-bit number holds. A long name puts its
    // own header at 0, the name at 512 and the real header at 1024, so a cut at 600 falls into the
    // name, and byte 1174 belongs to the second header's checksum. Cutting at 1024 keeps the
    // header and data of a short file and drops the end blocks.
    struct Case
    {
        const char *what;
        QString entries;
        // Python code for pyEdit(). Offset 124 is the size field, 148 the checksum and 156 the
        // type. A change to size or type has to be followed by fix(0), or the checksum would end
        // the extraction with 8 before the changed field counts.
        QString edit;
        // Halves the finished gzip stream, where the other rows edit the tar itself.
        bool compress;
        int result;
        QString error; // prefix of the one text; empty: none
    } cases[] = {
        {"symbolic link", R"([("a", "file", b"x"), ("ln", "sym", "a")])", "", false, 2,
         "Invalid link type.\nlink type: 2\nsection name: X"},
        {"altered checksum", R"([("a", "file", b"x")])", "d[150] = ord('7') if d[150] != ord('7') else ord('6')", false,
         8, "Invalid crc.\nsection name: X\nPlease request a new version."},
        {"truncated gzip", R"([("big", "file", bytes(range(256)) * 400)])", "", true, 1, "File size error.\nfile name: "},
        {"missing end block", R"([("a", "file", b"x")])", "d[:] = d[:1024]", false, 1,
         "File size error.\nfile name: \nsection name: X"},
        {"size without digits", R"([("a", "file", b"x")])", "d[124:136] = b'zz' + bytes(10); fix(0)", false, 3,
         "Invalid file name.\nfile name: a\nsection name: X"},
        {"size beyond 31 bits", R"([("a", "file", b"x")])", "d[124:136] = b'20000000000\\0'; fix(0)", false, 3,
         "Invalid file name."},
        {"long name of a link", R"([("l" * 150, "sym", "a")])", "", false, 2, "Invalid link type.\nlink type: 2"},
        {"long name cut short", R"([("l" * 150, "file", b"x")])", "d[:] = d[:600]", false, 1, "File size error."},
        {"long name before a bad header", R"([("l" * 150, "file", b"x")])", "d[1024 + 150] ^= 1", false, 8,
         "Invalid crc."},
        {"long name of a folder", R"([("d" * 150, "dir", None), ("d" * 150 + "/f", "file", b"x")])", "", false, 0, ""},
        {"folder without parent", R"([("a/b", "dir", None)])", "", false, 7, ""},
        {"folder exists", R"([("a", "dir", None), ("a", "dir", None)])", "", false, 0, ""},
        {"pax header", R"([("a", "file", b"x")])", "d[156] = ord('x'); fix(0)", false, 2,
         "Invalid link type.\nlink type: x\nsection name: X"},
    };
    for (const Case &c : cases) {
        // Each case needs an empty target: a file "a" left by one of them would stand in the way
        // of the folder "a" in another.
        QDir(target()).removeRecursively();
        QDir().mkpath(target());
        QFile::remove(path("stage/x.tar.gz"));
        packPy(c.entries, c.edit, false);
        if (c.compress) {
            // The 52 bytes appended below are a directory with one record: the count, then 44
            // bytes with the offset, a zero, the size 102400 = 256 * 400 and the name in 32 bytes,
            // and last the length 52 itself. The offset counts from the directory's start, so
            // minus the length of the halved stream leads to the start of the file.
            run("gzip", {"-n", "-f", path("stage/x.tar")});
            // The packer refuses a broken stream: the directory is written by hand.
            pyEdit(path("stage/x.tar.gz"), "import struct\n"
                                           "d[:] = d[:len(d) // 2]\n"
                                           "d += struct.pack('<iiiI32si', 1, -len(d), 0, 102400, b'X', 52)");
            QFile::remove(setupData());
            QFile::copy(path("stage/x.tar.gz"), setupData());
        }
        Reports reports;
        EXPECT_EQ(extract("X", target(), reports), c.result) << c.what;
        if (c.error.isEmpty()) {
            EXPECT_TRUE(reports.errors.isEmpty()) << c.what << ": " << reports.errors.join('|').toStdString();
        } else {
            // ASSERT rather than EXPECT, because first() below must not be called on an empty
            // list.
            ASSERT_EQ(reports.errors.size(), 1) << c.what;
            EXPECT_TRUE(reports.errors.first().startsWith(c.error)) << c.what << ": " << reports.errors.first().toStdString();
        }
    }
    // The target is emptied before each case, so the folder from the long name row is gone by now,
    // and readFile() gives an empty array for a missing file.
    EXPECT_EQ(readFile(target() + "/" + QString(150, 'd') + "/f").size(), 0) << "last case overwrote";
}

// A name that leads out of the target, or out of the archive's top folder, has to end the
// extraction with one error and leave everything around the target as it was.
TEST_F(ZrTarExtractionTest, HostileNamesStayInsideTheTarget)
{
    // The folder that holds the target; a file written one level too high would show up here.
    const QString outside = path("work");
    struct Case
    {
        const char *what;
        // Without ".del" the names in the deletion rows come down to the target itself, "." and
        // "..". A leading folder entry makes that folder the root, and later entries have to stay
        // below it. Python reads the doubled backslashes as single ones.
        QString entries;
    } cases[] = {
        {"parent", R"([("../x", "file", b"evil")])"},
        {"parent folder", R"([("../x", "dir", None)])"},
        {"absolute", QString(R"([("%1/abs", "file", b"evil")])").arg(outside)},
        {"backslashes", R"([("a\\..\\..\\x", "file", b"evil")])"},
        {"inner parent", R"([("a/../../x", "file", b"evil")])"},
        {"outside the root", R"([("Program/", "dir", None), ("Program/in", "file", b"ok"), ("Other/x", "file", b"evil")])"},
        {"second root", R"([("Program/", "dir", None), ("X/", "dir", None), ("X/x", "file", b"evil")])"},
        {"delete the target", R"([("Program/", "dir", None), ("Program/.del", "file", b"")])"},
        {"delete dot", R"([("..del", "file", b"")])"},
        {"delete parent", R"([("...del", "file", b"")])"},
        {"empty name", R"([("", "file", b"evil")])"},
    };
    for (const Case &c : cases) {
        QDir(target()).removeRecursively();
        QDir().mkpath(target());
        writeFile(target() + "/keep", "keep");
        packPy(c.entries);
        Reports reports;
        // The code for a refused name is ecInvalidSize, while the text speaks of the file name.
        EXPECT_EQ(extract("X", target(), reports), ZrFileExtractor::ecInvalidSize) << c.what;
        ASSERT_EQ(reports.errors.size(), 1) << c.what;
        EXPECT_TRUE(reports.errors.first().startsWith("Invalid file name.\nfile name: ")) << c.what;
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {"target"}) << c.what;
        // Shows that no ".del" entry cleared the target itself.
        EXPECT_TRUE(QFile::exists(target() + "/keep")) << c.what;
        EXPECT_FALSE(QFile::exists(target() + "/x")) << c.what;
    }
}

TEST_F(ZrTarExtractionTest, LinksInTheTargetAreNotFollowed)
{
    const QString outside = path("work/outside");
    writeFile(outside + "/file", "untouched");
    QDir().mkpath(outside + "/folder");

    // A link in place of a file is replaced.
    QFile::link(outside + "/file", target() + "/file");
    packPy(R"([("file", "file", b"new")])");
    Reports replaced;
    // Writing through the link would change outside/file. Instead the link has to go and a new
    // file has to take its name, which the three checks below tell apart.
    EXPECT_EQ(extract("X", target(), replaced), ZrFileExtractor::ecNoError);
    EXPECT_FALSE(QFileInfo(target() + "/file").isSymLink());
    EXPECT_EQ(readFile(target() + "/file"), "new");
    EXPECT_EQ(readFile(outside + "/file"), "untouched");

    // A link in place of a folder makes the folder entry fail.
    QFile::link(outside + "/folder", target() + "/sub");
    packPy(R"([("sub", "dir", None), ("sub/f", "file", b"evil")])");
    Reports refused;
    // The error ends the archive at the folder entry, before "sub/f" can be written through the
    // link.
    EXPECT_EQ(extract("X", target(), refused), ZrFileExtractor::ecCannotCreateDirectory);
    EXPECT_TRUE(QDir(outside + "/folder").isEmpty());

    // A ".del" through a linked folder removes nothing behind it.
    packPy(R"([("sub/file.del", "file", b"")])");
    // Behind this link lies a real "file", which a deletion that follows the link would remove.
    QFile::link(outside, target() + "/sub2");
    packPy(R"([("sub2/file.del", "file", b"")])");
    Reports deleted;
    // A deletion that is not carried out counts as no error, and the empty list below shows that
    // it is not reported as a step either.
    EXPECT_EQ(extract("X", target(), deleted), ZrFileExtractor::ecNoError);
    EXPECT_EQ(readFile(outside + "/file"), "untouched");
    EXPECT_TRUE(deleted.extracting.isEmpty());
}

namespace {

// The driver's steps for the processes dialog, answered with the button once that is enabled,
// and then the confirmation box, answered with the button of the text; seen gets "dialog" and
// the box's "<title>: <text>".
QList<ZrTest::ModalDriver::Step> answerDialogThenBox(QDialogButtonBox::StandardButton dialogButton, const QString &boxButton,
                                                     QStringList &seen)
{
    // Gives false until the button is enabled, since click() does nothing on a disabled one. The
    // flag recorded belongs to this step and keeps "dialog" from being added twice. seen is
    // captured by reference and has to outlive the driver.
    const ZrTest::ModalDriver::Step dialog(
        [dialogButton, &seen, recorded = false](QWidget *modal) mutable {
            auto *dialog = qobject_cast<ZrProcessesDialog *>(modal);
            auto *box = dialog ? dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
            if (!box || !box->button(dialogButton) || !box->button(dialogButton)->isEnabled())
                return false;
            if (!recorded) {
                recorded = true;
                seen << "dialog";
            }
            box->button(dialogButton)->click();
            return true;
        },
        QStringLiteral("the processes dialog with its button enabled"));
    // The text is recorded before the search for the button, so it is in seen even when no button
    // matches and the step gives false.
    const ZrTest::ModalDriver::Step confirmation(
        [boxButton, &seen, recorded = false](QWidget *modal) mutable {
            auto *message = qobject_cast<QMessageBox *>(modal);
            if (!message)
                return false;
            if (!recorded) {
                recorded = true;
                seen << message->windowTitle() + ": " + message->text();
            }
            // The label has to match exactly, letter case and any "&" included.
            for (QAbstractButton *button : message->buttons()) {
                if (button->text() == boxButton) {
                    button->click();
                    return true;
                }
            }
            return false;
        },
        QStringLiteral("the confirmation box"));
    // The order matters: the box follows when Ignore is pressed in the dialog, while Retry and
    // Cancel go without one.
    return {dialog, confirmation};
}

} // namespace

namespace {

// Runs the action on each message the extractor traces, while it lives: a test steps in between
// two of the extractor's calls.
class TraceHook : public log4cpp::LayoutAppender
{
public:
    // The old priority is read in the initialiser list, before the body raises the category to
    // DEBUG; without that level the trace messages would not reach the appender. The destructor
    // puts the old value back.
    explicit TraceHook(std::function<void(const QString &)> action)
        : LayoutAppender("traceHook")
        , m_action(std::move(action))
        , m_priority(category().getPriority())
    {
        // Passed by reference, the appender stays owned by the scope that made it; log4cpp would
        // delete one passed by pointer.
        category().addAppender(*this);
        category().setPriority(log4cpp::Priority::DEBUG);
    }
    ~TraceHook() override
    {
        category().setPriority(m_priority);
        // Has to happen while the object still exists, or the category would keep a pointer to a
        // destroyed appender.
        category().removeAppender(this);
    }
    void close() override {}

protected:
    // Runs inside the extractor's logging call and on its thread, so the extractor does not go on
    // until the action is done. That fixes the moment at which a test steps in.
    void _append(const log4cpp::LoggingEvent &event) override { m_action(QString::fromStdString(event.message)); }

private:
    static log4cpp::Category &category()
    {
        // Has to be the name under which the extractor's own source logs, or the hook hears
        // nothing.
        return log4cpp::Category::getInstance(
            ZrLogger::makeLoggerCategoryName("CorvellaInstaller", "Setup/ZrTarFileExtractor.cpp"));
    }
    std::function<void(const QString &)> m_action;
    log4cpp::Priority::Value m_priority;
};

} // namespace

TEST_F(ZrTarExtractionTest, HardLinkPlantedBeforeTheOpenIsNotWrittenThrough)
{
    const QString outside = path("work/outside");
    writeFile(outside, "untouched");
    packPy(R"([("file", "file", b"new")])");
    // Counts the opens and not the links: the first open brings it to 1 and makes the link, the
    // retry brings it to 2 and makes none.
    int planted = 0;
    Reports reports;
    int result = -1;
    {
        // Between the unlink of the old file and the open of the new one.
        TraceHook hook([&](const QString &message) {
            // Relies on the wording of the trace message. The count goes up for matching messages
            // alone, because && skips planted++ for the others.
            if (message.contains("calling function openOutputFile(") && planted++ == 0)
                ::link(QFile::encodeName(outside).constData(), QFile::encodeName(target() + "/file").constData());
        });
        // The open fails on the planted name; a retry unlinks it again and makes the file.
        QStringList seen;
        ZrTest::ModalDriver driver(answerDialogThenBox(QDialogButtonBox::Retry, QString(), seen));
        ZrToolsTest::runOnWorker([&] { result = extract("X", target(), reports); });
        // Retry asks for no confirmation, so "dialog" is the one entry.
        EXPECT_EQ(seen, QStringList{"dialog"});
    }
    EXPECT_EQ(planted, 2);
    EXPECT_EQ(result, ZrFileExtractor::ecNoError);
    // An open that succeeds on the retry leaves no error text behind.
    EXPECT_TRUE(reports.errors.isEmpty()) << reports.errors.join('|').toStdString();
    // The planted name and this file share one inode, so writing into it without making a new file
    // would change the contents here.
    EXPECT_EQ(readFile(outside), "untouched");
    EXPECT_EQ(readFile(target() + "/file"), "new");
}

TEST_F(ZrTarExtractionTest, DeletedFolderIsRemovedBelowTheCheckedParent)
{
    const QString outside = path("work/outside");
    writeFile(outside + "/old/keep", "untouched");
    writeFile(target() + "/sub/old/file", "old");
    packPy(R"([("sub/a", "file", b"a"), ("sub/old.del", "file", b"")])");
    Reports reports;
    int result = -1;
    {
        // The extractor holds "sub" open from the first entry; before the second, the name "sub"
        // comes to lead outside.
        TraceHook hook([&](const QString &message) {
            if (message.contains("calling function tarExtractFile(") && message.contains("old.del")) {
                // From here on the path "sub/old" leads to outside/old, while the folder the
                // extractor holds open is called "moved".
                QDir().rename(target() + "/sub", target() + "/moved");
                QFile::link(outside, target() + "/sub");
            }
        });
        result = extract("X", target(), reports);
    }
    EXPECT_EQ(result, ZrFileExtractor::ecNoError);
    EXPECT_EQ(readFile(outside + "/old/keep"), "untouched");
    EXPECT_FALSE(QFileInfo::exists(target() + "/moved/old"));
    // Also proves that the hook ran: without the rename there is no "moved", and readFile() would
    // give an empty array.
    EXPECT_EQ(readFile(target() + "/moved/a"), "a");
}

TEST_F(ZrTarExtractionTest, FileThatCannotBeCreatedAsksTheUser)
{
    // The 1200 bytes of "x" take up three tar blocks, which have to be passed over after Ignore
    // for "y" to be found.
    packPy(R"([("x", "file", b"data" * 300), ("y", "file", b"later")])");
    // A folder under the file's name keeps the file from being created, however often it is tried.
    QDir().mkpath(target() + "/x");
    const QString file = target() + "/x";
    const QString cannot = "File can't be created.\nfile name: " + file + "\nsection name: X";

    struct Case
    {
        QDialogButtonBox::StandardButton button;
        int result;
        QStringList seen;
        // Whether "y", the entry after the failing one, is extracted.
        bool later;
    } cases[] = {
        {QDialogButtonBox::Cancel, ZrFileExtractor::ecCannotCreate, {"dialog"}, false},
        {QDialogButtonBox::Ignore, ZrFileExtractor::ecNoError,
         {"dialog", "Corvella Installer: When ignoring this issue, you really risk a defect installation. Du you "
                    "really want to ignore?"},
         true},
    };
    for (const Case &c : cases) {
        // A "y" left by one case would falsify the last check of the next.
        QFile::remove(target() + "/y");
        Reports reports;
        int result = -1;
        QStringList seen;
        // The label "ignore" matters for the Ignore case; Cancel brings up no box.
        ZrTest::ModalDriver driver(answerDialogThenBox(c.button, "ignore", seen));
        // The extraction runs on a worker, the dialogs in the GUI thread.
        ZrToolsTest::runOnWorker([&] { result = extract("X", target(), reports); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(seen, c.seen);
        // The text is reported in both cases, even where the user goes on and the result is
        // ecNoError.
        EXPECT_EQ(reports.errors, QStringList {cannot});
        EXPECT_TRUE(QFileInfo(file).isDir());
        EXPECT_EQ(QFile::exists(target() + "/y"), c.later);
    }
}

TEST_F(ZrTarExtractionTest, NameTheSystemRefusesCannotBeCreated)
{
    // Names past the system's 255-byte limit for one component, short enough for the archive.
    const QString longName(300, 'n');
    struct Case
    {
        const char *what;
        // Comes back unchanged in the expected error text, which names the whole path and not the
        // component that was too long.
        QString entry;
        QDialogButtonBox::StandardButton button;
        // The long folder name gives ecCannotCreate and not ecCannotCreateDirectory: the entry is
        // a file, and it is its parent that can't be made.
        int result;
        bool later;
    } cases[] = {
        {"long file name, cancel", longName, QDialogButtonBox::Cancel, ZrFileExtractor::ecCannotCreate, false},
        {"long file name, ignore", longName, QDialogButtonBox::Ignore, ZrFileExtractor::ecNoError, true},
        {"long folder name, cancel", "sub/" + longName + "/x", QDialogButtonBox::Cancel,
         ZrFileExtractor::ecCannotCreate, false},
    };
    for (const Case &c : cases) {
        QFile::remove(target() + "/y");
        packPy(QString(R"([("%1", "file", b"data" * 300), ("y", "file", b"later")])").arg(c.entry));
        Reports reports;
        int result = -1;
        QStringList seen;
        ZrTest::ModalDriver driver(answerDialogThenBox(c.button, "ignore", seen));
        ZrToolsTest::runOnWorker([&] { result = extract("X", target(), reports); });
        EXPECT_EQ(result, c.result) << c.what;
        // value(0) gives an empty string for an empty list, so a dialog that never came fails the
        // check instead of stopping the program.
        EXPECT_EQ(seen.value(0), "dialog") << c.what;
        EXPECT_EQ(reports.errors,
                  QStringList {"File can't be created.\nfile name: " + target() + "/" + c.entry + "\nsection name: X"})
            << c.what;
        EXPECT_EQ(QFile::exists(target() + "/y"), c.later) << c.what;
        EXPECT_FALSE(QFile::exists(target() + "/" + c.entry)) << c.what;
    }
}
