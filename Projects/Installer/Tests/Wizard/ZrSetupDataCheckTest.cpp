/*
 * Checks how an MD5 digest is compared with the text of Setup.md5, and which message a missing
 * file gives. The fixture points the setup data folder at a temporary one and puts Setup.dat
 * there; Setup.md5 is missing until a test writes it. The md5sum program supplies the checksum
 * text and ZrCryptographicHash the digest to compare, so the valid case also shows that the two
 * agree.
 */
#include "ZrSetupDataCheck.h"

#include "ZrCryptographicHash.h"
#include "ZrSetupDataLocation.h"
#include "ZrWizardTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class ZrSetupDataCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrToolsTest::application();
        setSetupDataFolderForTests(m_dir.path());
        // 100004 bytes with a different ending, so a hash that stops early gives another digest.
        write(QStringLiteral("Setup.dat"), QByteArray(100000, 'd') + "tail");
    }
    // Replaces the path while the folder still exists; m_dir removes it afterwards.
    void TearDown() override { setSetupDataFolderForTests(QString()); }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Opening for writing empties the file, so each case replaces the content of the one before.
    // The file is closed on return, which puts the bytes on disk before the check reads them.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The 32 digits of md5sum's line for Setup.dat.
    QByteArray md5sumDigits() const
    {
        QProcess md5sum;
        md5sum.start(QStringLiteral("md5sum"), {path(QStringLiteral("Setup.dat"))});
        md5sum.waitForFinished(10000);
        // The digits come first in the line, before the file name. If md5sum cannot run, the
        // result is empty and the size assertion in the test catches it.
        return md5sum.readAllStandardOutput().left(32);
    }
    QByteArray digest() const
    {
        ZrCryptographicHash hash(ZrCryptographicHash::Md5);
        hash.hashFileSync(path(QStringLiteral("Setup.dat")), 4096);
        return hash.resultAsHex();
    }

    QTemporaryDir m_dir;
};

// No trimming and no change of case: even the line feed that a redirected md5sum would leave makes
// the verdict Corrupt.
TEST_F(ZrSetupDataCheckTest, ChecksumFileMustHoldExactlyTheLowerCaseDigits)
{
    const QByteArray digits = md5sumDigits();
    ASSERT_EQ(digits.size(), 32);
    struct Case
    {
        const char *label;
        QByteArray content;
        ZrSetupDataCheck::Verdict verdict;
    };
    const Case cases[] = {
        {"md5sum's digits", digits, ZrSetupDataCheck::Valid},
        {"line feed after them", digits + "\n", ZrSetupDataCheck::Corrupt},
        {"CR LF after them", digits + "\r\n", ZrSetupDataCheck::Corrupt},
        {"upper case", digits.toUpper(), ZrSetupDataCheck::Corrupt},
        {"md5sum's whole line", digits + "  Setup.dat\n", ZrSetupDataCheck::Corrupt},
        {"leading blank", " " + digits, ZrSetupDataCheck::Corrupt},
        {"byte-order mark", "\xEF\xBB\xBF" + digits, ZrSetupDataCheck::Corrupt},
        {"one digit short", digits.left(31), ZrSetupDataCheck::Corrupt},
        {"empty", QByteArray(), ZrSetupDataCheck::Corrupt},
    };
    for (const Case &c : cases) {
        write(QStringLiteral("Setup.md5"), c.content);
        // New for each case, so a message left by a corrupt one cannot reach the next.
        QString message;
        EXPECT_EQ(ZrSetupDataCheck::compareWithChecksumFile(digest(), &message), c.verdict) << c.label;
        EXPECT_EQ(message, c.verdict == ZrSetupDataCheck::Valid ? QString() : QStringLiteral("This version is corrupt."))
            << c.label;
    }
}

// An empty digest equals the empty file byte for byte, so equality alone would call it valid. The
// call also shows that the message pointer may be null.
TEST_F(ZrSetupDataCheckTest, AFailedHashNeverMatchesAnEmptyChecksumFile)
{
    write(QStringLiteral("Setup.md5"), QByteArray());
    EXPECT_EQ(ZrSetupDataCheck::compareWithChecksumFile(QByteArray(), nullptr), ZrSetupDataCheck::Corrupt);
}

// Goes through the states in order: checksum file missing, both present, data file missing, both
// missing. In the last one the checksum file is named.
TEST_F(ZrSetupDataCheckTest, MissingFilesAreNamedChecksumFirst)
{
    const QString md5 = path(QStringLiteral("Setup.md5"));
    const QString dat = path(QStringLiteral("Setup.dat"));
    EXPECT_EQ(ZrSetupDataCheck::missingFileMessage(),
              QStringLiteral("Failed to varify checksum! Missing file '%1'.").arg(md5));
    QString message;
    EXPECT_EQ(ZrSetupDataCheck::compareWithChecksumFile(digest(), &message), ZrSetupDataCheck::ChecksumFileUnreadable);
    EXPECT_EQ(message, QStringLiteral("Failed to open '%1'.").arg(md5));

    write(QStringLiteral("Setup.md5"), md5sumDigits());
    EXPECT_EQ(ZrSetupDataCheck::missingFileMessage(), QString());
    QFile::remove(dat);
    EXPECT_EQ(ZrSetupDataCheck::missingFileMessage(),
              QStringLiteral("Failed to read setup data! Missing file '%1'.").arg(dat));
    QFile::remove(md5);
    EXPECT_EQ(ZrSetupDataCheck::missingFileMessage(),
              QStringLiteral("Failed to varify checksum! Missing file '%1'.").arg(md5));
}

// The sentence is joined to the message by one blank.
TEST(ZrSetupDataCheck, HotlineSentenceFollowsTheMessage)
{
    EXPECT_EQ(ZrSetupDataCheck::withHotlineSentence(QStringLiteral("This version is corrupt.")),
              QStringLiteral("This version is corrupt. Please contact our Hotline and enquire a new volume."));
}

} // namespace
