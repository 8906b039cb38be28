/*
 * Checks two small helpers: ReadTextFile, which picks the encoding by the mark at the start of a
 * file, and ZrPathEnvironmentGuard, which replaces PATH for the length of a scope. The guard test
 * changes the PATH of the whole test process and therefore puts the original back at its end.
 */
#include "ZrPathEnvironmentGuard.h"
#include "ZrTextFiles.h"

#include "ZrFileFormatsTestSupport.h"

#include <QTemporaryDir>

using namespace ZrFileFormatsTest;

TEST(ZrTextFiles, ReadsWholeFilesByTheirMark)
{
    QTemporaryDir dir;
    EXPECT_EQ(ReadTextFile(dir.filePath("missing.txt")), QString());
    EXPECT_TRUE(ReadTextFile(dir.filePath("missing.txt")).isEmpty());
    const QString text = QStringLiteral("Lizenz \u00e4\u00df \u20ac\r\nzwei");
    writeFile(dir.filePath("utf8.txt"), "\xef\xbb\xbf" + text.toUtf8());
    EXPECT_EQ(ReadTextFile(dir.filePath("utf8.txt")), text);
    // Without the UTF-8 mark the bytes are read as Windows-1252. The euro sign tells this from
    // Latin-1, where 0x80 is a control character.
    writeFile(dir.filePath("ansi.txt"), "Lizenz \xe4\xdf \x80\r\nzwei");
    EXPECT_EQ(ReadTextFile(dir.filePath("ansi.txt")), text);
}

TEST(ZrPathEnvironmentGuard, NestedGuardsRestoreBytes)
{
    const QByteArray original = qgetenv("PATH");
    const bool wasSet = qEnvironmentVariableIsSet("PATH");
    // The byte 0xff is never valid UTF-8, so a guard that kept the old value as decoded text would
    // not bring it back unchanged.
    qputenv("PATH", "/odd\xff/bin:/usr/bin");
    {
        ZrPathEnvironmentGuard outer(QStringLiteral("/opt/firebird/bin"));
        EXPECT_EQ(qgetenv("PATH"), "/opt/firebird/bin");
        {
            ZrPathEnvironmentGuard inner(QStringLiteral("/program"));
            EXPECT_EQ(qgetenv("PATH"), "/program");
        }
        EXPECT_EQ(qgetenv("PATH"), "/opt/firebird/bin");
    }
    EXPECT_EQ(qgetenv("PATH"), QByteArray("/odd\xff/bin:/usr/bin"));
    // A variable that was unset must be unset again afterwards, not left behind as an empty one.
    qunsetenv("PATH");
    {
        ZrPathEnvironmentGuard guard(QStringLiteral("/x"));
        EXPECT_EQ(qgetenv("PATH"), "/x");
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet("PATH"));
    if (wasSet)
        qputenv("PATH", original);
}
