/*
 * Runs the help launcher against a shell script put in a temporary folder and compares the command
 * line the script received. installBrowser writes the script, ShowHelp or ShowHelpExt starts it,
 * and startedArguments waits for its output file. That file is removed after it is read, so the
 * next start in the same folder cannot be mistaken for the last one.
 */
#include "ZrHelpBrowser.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A stand-in browser that writes its arguments, one a line, to args.txt beside itself.
QString installBrowser(const QTemporaryDir &dir)
{
    const QString program = dir.filePath(QStringLiteral("CorvellaHelpBrowser"));
    QFile file(program);
    file.open(QIODevice::WriteOnly);
    // The script renames a finished file into place, so the polling side cannot read half-written
    // arguments.
    file.write("#!/bin/sh\n"
               "d=$(dirname \"$0\")\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args.tmp\"\n"
               "mv \"$d/args.tmp\" \"$d/args.txt\"\n");
    // Closed before anything starts it: Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

QStringList startedArguments(const QTemporaryDir &dir)
{
    QFile file(dir.filePath(QStringLiteral("args.txt")));
    // The script runs in its own process, so poll for up to ten seconds; if the file never
    // appears, the open below fails and the list is empty.
    const QDeadlineTimer deadline(10000);
    while (!file.exists() && !deadline.hasExpired())
        QThread::msleep(20);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    file.remove();
    return lines;
}

} // namespace

TEST(ZrHelpBrowser, ShowHelpStartsTheBrowserWithItsCommandLine)
{
    QTemporaryDir dir;
    installBrowser(dir);
    // A leading slash selects --slug over --context, showContent false adds --content=hidden, and
    // AlignHCenter is passed on as right.
    struct Case
    {
        const char *context;
        Qt::AlignmentFlag alignment;
        bool showContent;
        bool forceShowBrowser;
        QStringList expected;
    } cases[] = {
        {"/Main::Address", Qt::AlignLeft, false, false,
         {"--content=hidden", "--slug=/main-address", "--alignment=left"}},
        {"Main::AddressWindow", Qt::AlignRight, true, true,
         {"--context=main-addresswindow", "--forceShowBrowser=true", "--alignment=right"}},
        {"Main", Qt::AlignHCenter, true, false, {"--context=main", "--alignment=right"}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(ShowHelp(ZrString(QString::fromLatin1(c.context)), c.alignment, c.showContent, c.forceShowBrowser,
                             ZrString(dir.path())));
        EXPECT_EQ(startedArguments(dir), c.expected) << c.context;
    }
}

TEST(ZrHelpBrowser, HostEntryPoints)
{
    QTemporaryDir dir;
    installBrowser(dir);
    const QByteArray folder = dir.path().toLocal8Bit();

    EXPECT_FALSE(ShowHelpExt(nullptr, 1, false, folder.constData()));
    EXPECT_FALSE(ShowHelpExt("", 1, false, folder.constData()));
    // The literal is split because \xDFe would read as one longer hex escape. Byte 0xDF is ß in
    // Latin-1, and 1 is the value of Qt::AlignLeft.
    ASSERT_TRUE(ShowHelpExt("Stra\xDF" "e", 1, true, folder.constData()));
    EXPECT_EQ(startedArguments(dir), QStringList({QStringLiteral("--context=straße"), QStringLiteral("--alignment=left")}));

    ShowHelp(static_cast<QString *>(nullptr));
}

TEST(ZrHelpBrowser, MissingBrowserIsReportedAsNotStarted)
{
    QTemporaryDir dir;
    EXPECT_FALSE(ShowHelp(ZrString(QStringLiteral("Main")), Qt::AlignLeft, false, false, ZrString(dir.path())));
}
