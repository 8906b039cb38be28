/*
 * Checks that a program's version resource, a JSON file beside the program, survives a write and a
 * read, and that the ways reading can fail give different errors. The first test writes a resource
 * and compares each part after reading it back. The second puts handwritten resource files next to
 * a dummy program and compares the error code and, on success, the parsed version.
 */
#include "ZrVersionResource.h"

#include "ZrWindowsError.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// A failed ASSERT leaves just this helper, and the calling test runs on. The file is closed when
// it goes out of scope.
void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

TEST(ZrVersionResource, WrittenResourceReadsBack)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("CorvellaRoradi"));
    writeFile(program, "binary");
    ZrVersionResource resource;
    resource.fileVersion = {7, 4, 0, 9};
    resource.productVersion = {7, 4, 0, 0};
    resource.strings.insert(QStringLiteral("CompanyName"), QStringLiteral("Corvella"));
    resource.strings.insert(QStringLiteral("FileDescription"), QStringLiteral("Roradi ä"));
    ASSERT_EQ(ZrVersionResource::write(program, resource), 0u);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("CorvellaRoradi.version.json"))));

    ZrVersionResource read;
    ASSERT_EQ(ZrVersionResource::read(program, &read), 0u);
    EXPECT_EQ(read.fileVersion, resource.fileVersion);
    EXPECT_EQ(read.productVersion, resource.productVersion);
    EXPECT_EQ(read.strings, resource.strings);
    // Two 16-bit parts share one number, the first in the high half: 7 and 4 give 0x00070004, 0
    // and 9 give 0x00000009.
    EXPECT_EQ(read.fileVersionMS(), 0x00070004u);
    EXPECT_EQ(read.fileVersionLS(), 0x00000009u);
}

TEST(ZrVersionResource, ReadingTellsMissingProgramMissingResourceAndBadResource)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("tool"));
    // Each part must fit 16 bits, so 65535 passes and 65536 does not. Absent parts read as zero:
    // 3.1 becomes 3.1.0.0.
    struct Case
    {
        const char *label;
        const char *resource; // nullptr: no resource file
        uint32_t expected;
        std::array<uint16_t, 4> version;
    } cases[] = {
        {"no resource", nullptr, ZrVersionResource::ErrorResourceTypeNotFound, {}},
        {"not json", "{", ZrWindowsError::InvalidData, {}},
        {"part too big", R"({"FileVersion": "1.65536.0.0"})", ZrWindowsError::InvalidData, {}},
        {"five parts", R"({"FileVersion": "1.2.3.4.5"})", ZrWindowsError::InvalidData, {}},
        {"short version", R"({"FileVersion": "3.1"})", 0, {3, 1, 0, 0}},
        {"top part", R"({"FileVersion": "65535.32768.1.2"})", 0, {65535, 32768, 1, 2}},
    };
    ZrVersionResource resource;
    // Has to run before the program file is made, since it expects the missing program to be
    // reported.
    EXPECT_EQ(ZrVersionResource::read(program, &resource), uint32_t(ZrWindowsError::FileNotFound));
    writeFile(program, "binary");
    for (const Case &c : cases) {
        // Clears the previous case's file, so that a nullptr case really finds none.
        QFile::remove(ZrVersionResource::resourceFile(program));
        if (c.resource)
            writeFile(ZrVersionResource::resourceFile(program), c.resource);
        EXPECT_EQ(ZrVersionResource::read(program, &resource), c.expected) << c.label;
        if (c.expected == 0) {
            EXPECT_EQ(resource.fileVersion, c.version) << c.label;
        }
    }
}
