/*
 * Tests how the extractor reads the directory at the end of the setup data file and what it
 * reports while it works. The tests pack small archives, then open the extractor directly or go
 * through extract(), and compare result codes, texts and limits collected in Reports. One test
 * breaks a good file field by field to show that a directory which does not fit is refused as a
 * whole. Another uses a hook point to look at the target in the middle of an extraction.
 */
#include "ZrSetupTestSupport.h"
#include "ZrTestSupport.h"

#include "ZrHookPoints.h"

#include <QFile>
#include <QFileInfo>

using namespace ZrSetupTest;

namespace {

// The text for a setup data file that exists but whose directory can't be used; a missing file has
// a text of its own.
const QString NoArchives = "There are no archives appended to the Installer.";

// Returns the path so that a call can stand inside the list given to pack(). The folder has to
// exist already. The check is an EXPECT because ASSERT needs a function that returns void.
QString writeBytes(const QString &path, int size, char fill)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, fill));
    return path;
}

// Gives these tests a suite name of their own on the shared fixture.
class ZrTarFileExtractorTest : public SetupDataTest
{
};

} // namespace

TEST_F(ZrTarFileExtractorTest, MissingSetupDataIsReported)
{
    Reports reports;
    EXPECT_EQ(extract("Program", target(), reports), -1);
    EXPECT_EQ(reports.errors, QStringList {"There are no archives to extract."});
}

TEST_F(ZrTarFileExtractorTest, DirectoryListsArchivesAndLimits)
{
    pack(setupData(), {{"Program", writeBytes(path("stage/a"), 1000, 'a')},
                       {"AppData", writeBytes(path("stage/b"), 1048, 'b')}});
    ZrTarFileExtractor extractor(wizardTexts());
    Reports reports;
    // Has to come before open(), which already reports the first limit.
    listen(extractor, reports);
    ASSERT_FALSE(extractor.open());
    // The limits fit a division of the summed sizes by 512: 1000 + 1048 = 2048 gives 4, and 1000
    // alone gives 1. Dividing each size first would give 1 + 2 = 3.
    EXPECT_EQ(reports.limits, QList<int> {4});
    EXPECT_EQ(extractor.archiveCount(), 2);
    const QList<ZrArchiveInfo> list = extractor.archiveList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, "Program");
    EXPECT_EQ(list[0].size, 1000u);
    EXPECT_EQ(list[1].name, "AppData");
    EXPECT_EQ(list[1].size, 1048u);

    // The limit keeps letter case; extraction ignores it.
    EXPECT_EQ(extractor.calculateLimit({"Program"}), 1);
    EXPECT_EQ(extractor.calculateLimit({"program"}), 0);
    EXPECT_EQ(extractor.calculateLimit({"Program", "AppData"}), 4);
    // Each calculateLimit() call adds a report, even the one that matches no archive and gives 0.
    EXPECT_EQ(reports.limits, (QList<int> {4, 1, 0, 4}));

    extractor.addExcludedPrefix("x/");
    extractor.addExcludedPrefix("x/");
    extractor.close();
    EXPECT_TRUE(reports.errors.isEmpty());
}

TEST_F(ZrTarFileExtractorTest, TrailerThatDoesNotFitTheFileIsRefused)
{
    pack(setupData(), {{"Program", writeBytes(path("stage/a"), 1000, 'a')},
                       {"Database", writeBytes(path("stage/b"), 600, 'b')}});
    // The untouched original; each case below writes setupData() anew from it.
    QFile::copy(setupData(), path("good.dat"));
    // Python edits of the good file; D is the directory block's position.
    struct Case
    {
        const char *what;
        // The last 4 bytes hold N, the length of the directory block. At D stands the count, then
        // 44 bytes for each archive: the offset, counted from D and negative, two more numbers and
        // the name from D + 16. Two archives make N = 4 + 2 * 44 + 4 = 96, while a count of 3
        // would need 140. An offset of -D - 1 leads to position -1, and 32 letters leave no room
        // for the name's closing zero.
        const char *edit;
    } cases[] = {
        {"count 0", "struct.pack_into('<i', d, D, 0)"},
        {"count negative", "struct.pack_into('<i', d, D, -1)"},
        {"count beyond N", "struct.pack_into('<i', d, D, 3)"},
        {"count huge", "struct.pack_into('<i', d, D, 0x7fffffff)"},
        {"N beyond the file", "struct.pack_into('<i', d, len(d) - 4, len(d) + 1)"},
        {"N below 8", "struct.pack_into('<i', d, len(d) - 4, 4)"},
        {"N negative", "struct.pack_into('<i', d, len(d) - 4, -100)"},
        {"positive offset", "struct.pack_into('<i', d, D + 4 + 44, 8)"},
        {"offset 0", "struct.pack_into('<i', d, D + 4, 0)"},
        {"offset before the file", "struct.pack_into('<i', d, D + 4, -D - 1)"},
        {"name fills 32 bytes", "d[D + 16:D + 48] = b'P' * 32"},
        {"file of 3 bytes", "d[:] = d[:3]"},
        {"empty file", "d[:] = b''"},
    };
    // D is worked out before the edit runs, so an edit can overwrite N or cut the file without
    // upsetting it.
    const char script[] = "import struct, sys\n"
                          "d = bytearray(open(sys.argv[1], 'rb').read())\n"
                          "D = len(d) - struct.unpack_from('<i', d, len(d) - 4)[0]\n"
                          "exec(sys.argv[3])\n"
                          "open(sys.argv[2], 'wb').write(d)\n";
    for (const Case &c : cases) {
        QFile::remove(setupData());
        run(ZrTest::python3(), {"-c", script, path("good.dat"), setupData(), c.edit});
        Reports reports;
        EXPECT_EQ(extract("Program", target(), reports), -1) << c.what;
        EXPECT_EQ(reports.errors, QStringList {NoArchives}) << c.what;
    }
}

TEST_F(ZrTarFileExtractorTest, ArchiveNamesFindAndRefuse)
{
    QDir().mkpath(path("stage/tree/Program"));
    writeBytes(path("stage/tree/Program/one"), 10, '1');
    pack(setupData(), {{"Program", gnuTar(path("stage/p.tar"), path("stage/tree"), {"Program"}, true)}});

    // An unknown name is refused at once; nothing is read from the directory block.
    Reports unknown;
    EXPECT_EQ(extract("Nope", target(), unknown), ZrFileExtractor::ecReadError);
    EXPECT_EQ(unknown.errors, QStringList {"File size error.\nfile name: \nsection name: Nope"});
    EXPECT_TRUE(QDir(target()).isEmpty());

    Reports found;
    EXPECT_EQ(extract("program", target(), found), ZrFileExtractor::ecNoError);
    EXPECT_TRUE(found.errors.isEmpty()) << found.errors.join('|').toStdString();
    EXPECT_TRUE(QFile::exists(target() + "/one"));
}

// The hook point after each written file gets the running count with that many files complete
// on disk and no other begun; skipped entries are not counted.
TEST_F(ZrTarFileExtractorTest, HookPointFollowsEachWrittenFile)
{
    QDir().mkpath(path("stage/tree/Program/sub"));
    // One file is smaller than a 512-byte tar block, one needs two and one needs many. The hook
    // compares the sizes on disk with these values.
    const QMap<QString, int> sizes = {{"a", 700}, {"sub/b", 10}, {"sub/c", 20000}};
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
        writeBytes(path("stage/tree/Program/" + it.key()), it.value(), 'x');
    writeBytes(path("stage/tree/Program/skip"), 5, 's');
    pack(setupData(), {{"Program", gnuTar(path("stage/p.tar"), path("stage/tree"), {"Program"}, true)}});

    QList<qint64> counts;
    // The hook lasts as long as this object, which therefore has to be alive during extract().
    const ZrHookPoints::ScopedHook hook(ZrHookPoints::ExtractedEntry, [&](const QString &name, qint64 count) {
        EXPECT_EQ(name, ZrHookPoints::ExtractedEntry);
        counts << count;
        // Counts the files that exist so far. At count 2, two of the three have to be there in
        // full size and the third not at all; a file begun too early would fail the size check or
        // the count.
        int present = 0;
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
            const QFileInfo info(target() + "/" + it.key());
            if (!info.exists())
                continue;
            ++present;
            EXPECT_EQ(info.size(), it.value()) << it.key().toStdString() << " at " << count;
        }
        EXPECT_EQ(present, count);
        EXPECT_FALSE(QFileInfo::exists(target() + "/skip"));
    });
    Reports reports;
    ASSERT_EQ(extract("Program", target(), reports, 0, {"Program/skip"}), ZrFileExtractor::ecNoError)
        << reports.errors.join('|').toStdString();
    // Also catches a hook that never runs, whose inner checks would otherwise go missing without a
    // failure.
    EXPECT_EQ(counts, QList<qint64>({1, 2, 3}));
}
