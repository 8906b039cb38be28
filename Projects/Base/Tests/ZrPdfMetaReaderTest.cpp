#include "ZrBaseTestSupport.h"
#include "ZrTestSupport.h"

#include "ZrLogCapture.h"
#include "ZrPdfMetaReader.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char *const s_newerVersion = "PDF-Dokumente über der Version 1.4 werden zur Zeit leider nicht unterstützt.";

// The fixture files, written by a Python script with real offsets unless a file lies about them.
class ZrPdfMetaReaderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ZrBaseTest::application();
        s_folder = new QTemporaryDir;
        QProcess python;
        python.start(ZrTest::python3(),
                     {QString::fromUtf8(ZR_BASE_TEST_DATA) + QStringLiteral("/ZrPdfFixtures.py"), s_folder->path()});
        ASSERT_TRUE(python.waitForFinished(120000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    }

    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

    struct Result
    {
        bool found = false;
        QString title;
        QString path;
        QStringList boxes;
    };

    // Reads the file; message boxes shown meanwhile are answered and their texts kept.
    static Result read(const char *name)
    {
        Result result;
        ZrTest::ModalDriver driver("PdfMetaReader");
        ZrPdfMetaReader reader(s_folder->filePath(QLatin1String(name)));
        result.found = reader.readInformations();
        result.title = reader.title();
        result.path = reader.path();
        for (const ZrTest::ModalDriver::Notice &notice : driver.notices)
            result.boxes.append(notice.caption + QLatin1Char('|') + notice.description);
        return result;
    }

    static QTemporaryDir *s_folder;
};

QTemporaryDir *ZrPdfMetaReaderTest::s_folder = nullptr;

} // namespace

TEST_F(ZrPdfMetaReaderTest, TitlesAreDecodedAndSplitAtTheirLastSlash)
{
    struct Case
    {
        const char *file;
        bool found;
        QString path;
        QString title;
    };
    const Case cases[] = {
        {"literal.pdf", true, "xyC:/Docs", "Letter.doc"},
        {"literal13.pdf", true, "C:/Docs", "Letter.doc"},
        {"bom.pdf", true, "C:/Docs", "Letter.doc"},
        {"hexbe.pdf", true, "", QString::fromUtf8("\u20acA")},
        {"hexle.pdf", true, "", QString::fromUtf8("\u20acA")},
        {"spaced.pdf", true, "C:/My Docs", "Annual report.doc"},
        {"noslash.pdf", true, "", "Letter"},
        {"escaped.pdf", true, "C:/Docs", "A(1)A.doc"},
        {"pdfDocEncoding.pdf", true, "C:/Docs", QString::fromUtf8("Br\u00fccke\u2014\u20ac.doc")},
        {"notitle.pdf", true, "", ""},
        {"farTrailer.pdf", true, "C:/Docs", "Far.doc"},
        {"small.pdf", true, "a", "b"},
        {"ghostscript.pdf", true, "C:/Reports", "Quarter report.doc"},
        {"noinfo.pdf", false, "", ""},
        {"missing.pdf", false, "", ""},
    };
    for (const Case &c : cases) {
        const Result result = read(c.file);
        EXPECT_EQ(result.found, c.found) << c.file;
        EXPECT_EQ(result.path, c.path) << c.file;
        EXPECT_EQ(result.title, c.title) << c.file;
        EXPECT_TRUE(result.boxes.isEmpty()) << c.file;
    }
}

TEST_F(ZrPdfMetaReaderTest, NewerVersionsAreAnnouncedOnce)
{
    for (const char *name : {"version15.pdf", "objectStreams.pdf"}) {
        const Result result = read(name);
        EXPECT_FALSE(result.found) << name;
        EXPECT_EQ(result.boxes, QStringList {QStringLiteral("Information|") + QString::fromUtf8(s_newerVersion)})
            << name;
        EXPECT_TRUE(result.title.isEmpty() && result.path.isEmpty()) << name;
    }
}

TEST_F(ZrPdfMetaReaderTest, HostileFilesEndQuietly)
{
    // Whatever the parser makes of a damaged file, the call returns without a box; a file that
    // gives false leaves title and path empty.
    struct Case
    {
        const char *file;
        bool found;
    };
    const Case cases[] = {
        {"empty.pdf", false},
        {"notpdf.pdf", false},
        {"truncated.pdf", false},
        {"startxrefPastEnd.pdf", true},
        {"hugeSize.pdf", true},
        {"missingInfo.pdf", false},
        {"infoArray.pdf", false},
        {"prevLoop.pdf", true},
        {"prevSelf.pdf", true},
        {"nested.pdf", true},
        {"oddUtf16.pdf", true},
        {"nulTitle.pdf", true},
        {"password.pdf", false},
        {"fifo.pdf", false},
        {"folder.pdf", false},
    };
    for (const Case &c : cases) {
        const Result result = read(c.file);
        EXPECT_EQ(result.found, c.found) << c.file;
        EXPECT_TRUE(result.boxes.isEmpty()) << c.file;
        if (!result.found)
            EXPECT_TRUE(result.title.isEmpty() && result.path.isEmpty()) << c.file;
    }
}

TEST_F(ZrPdfMetaReaderTest, AFiftyMegabyteTitleIsReadWhole)
{
    const Result result = read("hugeTitle.pdf");
    EXPECT_TRUE(result.found);
    EXPECT_TRUE(result.boxes.isEmpty());
    EXPECT_EQ(result.title.size(), 50 * 1024 * 1024);
}

// What is read is the file opened when the reader was made, not a file put in its name's place
// afterwards (between a check of the name and a second open, a FIFO there would block the reader).
TEST_F(ZrPdfMetaReaderTest, TheFileOpenedIsTheFileRead)
{
    const QString name = s_folder->filePath(QStringLiteral("swapped.pdf"));
    const QString other = s_folder->filePath(QStringLiteral("swapped-other.pdf"));
    QFile::remove(name);
    ASSERT_TRUE(QFile::copy(s_folder->filePath(QStringLiteral("literal.pdf")), name));
    ASSERT_TRUE(QFile::copy(s_folder->filePath(QStringLiteral("spaced.pdf")), other));
    ZrPdfMetaReader reader(name);
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(name).constData()), 0);
    ASSERT_TRUE(reader.readInformations());
    EXPECT_EQ(reader.title(), QStringLiteral("Letter.doc"));
    EXPECT_EQ(reader.path(), QStringLiteral("xyC:/Docs"));
}

// The reader keeps the name it was made with. A file that starts as a PDF but is larger than the
// reader takes is left unread, though its title lies at its start, and the log says why.
TEST_F(ZrPdfMetaReaderTest, KeepsItsNameAndLeavesFilesAboveTheLimitUnread)
{
    const QString name = s_folder->filePath(QStringLiteral("large.pdf"));
    QFile::remove(name);
    ASSERT_TRUE(QFile::copy(s_folder->filePath(QStringLiteral("literal.pdf")), name));
    const qint64 size = ZrPdfMetaReader::MaximumFileSize + 1;
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(size)); // sparse: a hole up to the end
    }
    ZrTest::LogCapture log("ZrBase", "ZrPdfMetaReader.cpp");
    ZrPdfMetaReader reader(name);
    EXPECT_EQ(reader.fileName().toStdString(), name.toStdString());
    EXPECT_FALSE(reader.readInformations());
    EXPECT_TRUE(reader.title().isEmpty() && reader.path().isEmpty());
    EXPECT_GE(log.find(QStringLiteral("PDF file too large to read its title, FileName: %1, FileSize: %2")
                           .arg(name)
                           .arg(size)),
              0)
        << log.lines().join(QLatin1Char('\n')).toStdString();

    ZrPdfMetaReader small(s_folder->filePath(QStringLiteral("literal.pdf")));
    EXPECT_EQ(small.fileName().toStdString(), s_folder->filePath(QStringLiteral("literal.pdf")).toStdString());
    EXPECT_TRUE(small.readInformations());
    EXPECT_EQ(small.title(), QStringLiteral("Letter.doc"));
}
