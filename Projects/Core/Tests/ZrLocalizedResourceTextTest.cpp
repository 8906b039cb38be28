/*
 * Checks how resource files are chosen by language, decoded from bytes to text and copied into a
 * plain buffer. The fixture gives each test its own temporary directory, where write() stores raw
 * bytes that the tests read back by path. Two tests change the process-wide default locale, which
 * the fixture puts back afterwards so that later tests don't inherit it.
 */
#include "ZrLocalizedResourceText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <vector>

namespace {

class ZrLocalizedResourceTextTest : public ::testing::Test
{
protected:
    void TearDown() override { QLocale::setDefault(m_previous); }

    QString write(const QString &name, const QByteArray &contents)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }

    // A default-constructed QLocale takes the current default. The fixture is built before the
    // test body runs, so this holds the locale from before any change.
    QLocale m_previous;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ZrLocalizedResourceTextTest, LanguageCodeIsPartBeforeUnderscore)
{
    struct Case
    {
        QLocale locale;
        QString expected;
    } cases[] = {
        {QLocale("de_DE"), "de"},
        {QLocale("en_US"), "en"},
        {QLocale::c(), "C"},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(ZrLocaleLanguageCode(), c.expected);
    }
}

TEST_F(ZrLocalizedResourceTextTest, ContentsAreDecodedAsWindows1252WithLineEndsKept)
{
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells
    // the two decodings apart.
    const QString path = write("text.html", "\xE4\xDF \xAB\x80\xBB\r\nx\n");
    EXPECT_EQ(ZrLoadResourceText(path), QString::fromUtf8("äß «€»\r\nx\n"));
    EXPECT_TRUE(ZrLoadResourceText(m_dir.filePath("missing.html")).isEmpty());
}

TEST_F(ZrLocalizedResourceTextTest, LanguageVariantIsPreferredWhenReadable)
{
    write("CsvImportMaterial.html", "base");
    write("CsvImportMaterial_de.html", "deutsch");
    write("a.b_de.txt", "wrong candidate");
    write("a_de.txt", "dropped middle");
    write("a.b.txt", "two points");
    write("noext", "no suffix");
    // For "noext" the text after the last point is empty, so the German candidate is "noext_de.",
    // with a point at its end.
    write("noext_de.", "candidate ending in a point");
    write("unreadable_de.txt", "locked");
    write("unreadable.txt", "readable base");
    QFile::setPermissions(m_dir.filePath("unreadable_de.txt"), QFileDevice::Permissions());
    // Root can read the file despite its cleared permissions. The last case then expects the
    // variant instead of the fallback to the base file.
    const bool runsAsRoot = QFileInfo(m_dir.filePath("unreadable_de.txt")).isReadable();

    struct Case
    {
        const char *locale;
        QString name;
        QString expected;
    } cases[] = {
        {"de_DE", "CsvImportMaterial.html", "deutsch"},
        {"en_US", "CsvImportMaterial.html", "base"},
        {"en_US", "Missing.html", ""},
        // The candidate takes the name up to the first point and the text after the last.
        {"de_DE", "a.b.txt", "dropped middle"},
        {"fr_FR", "a.b.txt", "two points"},
        {"de_DE", "noext", "candidate ending in a point"},
        {"fr_FR", "noext", "no suffix"},
        {"de_DE", "unreadable.txt", runsAsRoot ? "locked" : "readable base"},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(QLocale(c.locale));
        EXPECT_EQ(ZrLoadLocalizedResourceText(m_dir.filePath(c.name)), c.expected)
            << c.locale << " " << c.name.toStdString();
    }
}

TEST_F(ZrLocalizedResourceTextTest, PlainFunctionCopiesOnlyIntoLargeEnoughBuffer)
{
    // Nine bytes: seven letters, one byte each in Windows-1252, plus CR and LF.
    const QByteArray contents("\xE4hnlich\r\n", 9);
    const QByteArray path = write("ä text.txt", contents).toUtf8();
    const QByteArray empty = write("empty.txt", QByteArray()).toUtf8();

    std::vector<char> buffer(16, '#');
    EXPECT_EQ(ZrLoadResourceText(path.constData(), buffer.data(), 9), 9);
    EXPECT_EQ(QByteArray(buffer.data(), 9), contents);
    EXPECT_EQ(buffer[9], '#'); // no terminating zero

    std::fill(buffer.begin(), buffer.end(), '#');
    // One byte short: the call still returns the needed size of 9 and leaves the buffer untouched.
    // A caller can therefore ask for the size first, with a null buffer and 0.
    EXPECT_EQ(ZrLoadResourceText(path.constData(), buffer.data(), 8), 9);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(ZrLoadResourceText(path.constData(), nullptr, 0), 9);
    EXPECT_EQ(ZrLoadResourceText(path.constData(), buffer.data(), -1), 9);

    // An empty file gives 0, which keeps it apart from the -1 for a missing file or a null path.
    EXPECT_EQ(ZrLoadResourceText(empty.constData(), nullptr, 0), 0);
    EXPECT_EQ(ZrLoadResourceText(m_dir.filePath("missing").toUtf8().constData(), buffer.data(), 16),
              -1);
    EXPECT_EQ(ZrLoadResourceText(nullptr, buffer.data(), 16), -1);
}
