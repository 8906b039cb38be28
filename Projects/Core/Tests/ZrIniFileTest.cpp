/*
 * Writes small ini texts into a temporary folder and checks what a ZrIIniFile reader answers for
 * them. The fixture supplies the folder and a writer that returns a path, and the tests take a
 * reader from ZrIniFileCreate through open, getValue and close. They cover section and key
 * matching, dropped characters, values too long for the buffer, and what the reader still knows
 * after a failed open or a close. The last test needs no file: it checks the identifier and the
 * reference count.
 */
#include "ZrIniFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>

namespace {

class ZrIniFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // WriteOnly truncates, so a second call with the same name replaces the content. The file is
    // closed, and with that flushed, when the function returns, before a caller can open the path.
    std::string writeFile(const QByteArray &content, const QString &name = "test.ini")
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return QFile::encodeName(path).toStdString();
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ZrIniFileTest, GetValueFollowsTheLineRules)
{
    struct Case
    {
        QByteArray content;
        const char *section;
        const char *key;
        int found;
        QByteArray value;
    };
    // Case is ignored, but leading blanks belong to the key: "  Files=x" answers to "  files" and
    // not to "Files". A section may come back later: asking S for b passes over b=2 under [T] and
    // finds b=3 under [s].
    const Case cases[] = {
        {"[Directories]\r\nDocuments = D:\\Docs ; main\r\n", "directories", "DOCUMENTS", 1,
         "D:\\Docs"},
        {"[Directories]\n  Files=x\n", "Directories", "Files", 0, ""},
        {"[Directories]\n  Files=x\n", "Directories", "  files", 1, "x"},
        {"[Directories] ; comment\nFiles=x\n", "Directories", "Files", 1, "x"},
        {"[Directories]junk\nFiles=x\n", "Directories", "Files", 1, "x"},
        {" [Directories]\nFiles=x\n", "Directories", "Files", 0, ""},
        {"Files=x\n[Directories]\n", "Directories", "Files", 0, ""},
        {"[S]\nkey\t=\tvalue\t\r\n", "S", "key", 1, "value"},
        {"[S]\nk=1\nk=2\n", "S", "K", 1, "1"},
        {"[S]\na=1\n[T]\nb=2\n[s]\nb=3\n", "S", "b", 1, "3"},
        {"[S]\nk\n=v\n", "S", "k", 0, ""},
        {"[S]\nk=\n", "S", "k", 1, ""},
        {"[S]\n;k=1\n", "S", ";k", 0, ""},
        {"[S]\nk=a=b\n", "S", "k", 1, "a=b"},
        // Only a few Western letters and quotation marks above 0x7F survive.
        {"[S]\nV=caf\xe9\xfc\n", "S", "V", 1, "caf\xfc"},
        {"[S]\nV=\xe4\xdf \xab\xc4\xd6\xdc\xf6\xbb\n", "S", "v", 1,
         "\xe4\xdf \xab\xc4\xd6\xdc\xf6\xbb"},
        {"[S]\nV=\x80\x01x\n", "S", "V", 1, "x"},
        // A line longer than 511 bytes is read as several lines.
        {"[S]\n" + QByteArray(511, 'a') + "k=v\n", "S", "k", 1, "v"},
        {"", "S", "k", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content.toStdString() + " / " + c.section + " / " + c.key);
        ZrSmartPtr<ZrIIniFile> reader = ZrIniFileCreate();
        ASSERT_EQ(reader->open(writeFile(c.content).c_str()), 1);
        // The marker shows that a lookup without a result leaves the buffer as it was.
        char buffer[512] = "untouched";
        EXPECT_EQ(reader->getValue(c.section, c.key, buffer, sizeof buffer), c.found);
        EXPECT_EQ(QByteArray(buffer), c.found ? c.value : QByteArray("untouched"));
    }
}

TEST_F(ZrIniFileTest, ValueThatDoesNotFitTheBufferIsRefused)
{
    ZrSmartPtr<ZrIIniFile> reader = ZrIniFileCreate();
    ASSERT_EQ(reader->open(writeFile("[S]\nk=0123456789\n").c_str()), 1);

    char buffer[16];
    std::memset(buffer, 'z', sizeof buffer);
    // The value has 10 characters and needs 11 bytes with its zero. A size of 10 is refused with
    // an empty string, the rest of the buffer staying 'z'; a size of 11 just fits.
    EXPECT_EQ(reader->getValue("S", "k", buffer, 10), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'z');
    EXPECT_EQ(buffer[10], 'z');

    EXPECT_EQ(reader->getValue("S", "k", buffer, 11), 1);
    EXPECT_STREQ(buffer, "0123456789");
    EXPECT_EQ(buffer[11], 'z');

    EXPECT_EQ(reader->getValue(std::string(254, 's').c_str(), "k", buffer, sizeof buffer), 0);
}

TEST_F(ZrIniFileTest, OpenCloseAndReopen)
{
    ZrSmartPtr<ZrIIniFile> reader = ZrIniFileCreate();
    char buffer[32] = "";
    EXPECT_EQ(reader->getValue("S", "k", buffer, sizeof buffer), 0);
    EXPECT_EQ(reader->close(), 0);
    EXPECT_EQ(reader->open(m_dir.filePath("missing.ini").toUtf8().constData()), 0);
    EXPECT_EQ(reader->getValue("S", "k", buffer, sizeof buffer), 0);

    ASSERT_EQ(reader->open(writeFile("[S]\nk=first\n", "a.ini").c_str()), 1);
    EXPECT_EQ(reader->getValue("S", "k", buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "first");
    // Repeated reads start from the beginning again.
    EXPECT_EQ(reader->getValue("S", "k", buffer, sizeof buffer), 1);

    // Opening a second file without a close replaces the first one.
    ASSERT_EQ(reader->open(writeFile("[S]\nk=second\n", "b \xc3\xa4.ini").c_str()), 1);
    EXPECT_EQ(reader->getValue("S", "k", buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "second");

    // A failed open also gives up the file opened before, so "second" can no longer be read.
    EXPECT_EQ(reader->open(m_dir.filePath("missing.ini").toUtf8().constData()), 0);
    EXPECT_EQ(reader->getValue("S", "k", buffer, sizeof buffer), 0);

    ASSERT_EQ(reader->open(writeFile("[S]\nk=v\n", "c.ini").c_str()), 1);
    EXPECT_EQ(reader->close(), 0);
    EXPECT_EQ(reader->close(), 0);
    EXPECT_EQ(reader->getValue("S", "k", buffer, sizeof buffer), 0);
}

TEST(ZrIniFileInterface, AnswersOnlyItsIdentifierAndCountsReferences)
{
    const unsigned char expected[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xAB, 0xCD, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(&ZrIIniFile::Id, expected, sizeof expected), 0);

    ZrSmartPtr<ZrIIniFile> reader = ZrIniFileCreate();
    void *result = nullptr;
    ASSERT_EQ(reader->queryX(ZrIIniFile::Id, &result), 0);
    EXPECT_EQ(result, reader.get());
    // The smart pointer holds one reference and queryX added the second, so addRef answers 3. The
    // two releases leave the one the smart pointer gives back.
    EXPECT_EQ(reader->addRef(), 3);
    EXPECT_EQ(reader->release(), 2);
    EXPECT_EQ(static_cast<ZrIIniFile *>(result)->release(), 1);

    ZrID other = ZrIIniFile::Id;
    // A difference in the last byte alone is enough for the answer 1 and an untouched result.
    other.data4[7] = 2;
    result = nullptr;
    EXPECT_EQ(reader->queryX(other, &result), 1);
    EXPECT_EQ(result, nullptr);
}
