/*
 * Checks how the error handler records messages, when it shows a box or asks for an abort, and
 * what its report window does with the log. Messages go in through handleError(), mostly with the
 * quiet flag so that no box interrupts, and showErrorReport() then offers to save them, mail them
 * or do nothing. ModalDriver steps stand for the user and are listed in the order in which the
 * windows open. The results are read back from the saved file, the recorded mail link, the boxes
 * and the signals.
 */
#include "ZrErrorHandler.h"

#include "ZrCommandWindow.h"
#include "ZrMaker.h"
#include "ZrTestSupport.h"
#include "ZrWizardTestSupport.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {

using ZrTest::ModalDriver;

// The report window's step: clicks the button of the text.
ModalDriver::Step chooseInReport(const QString &text)
{
    // The text is captured by value because the step runs after this function has returned. The
    // cast comes first, so a button is searched for only in the report window.
    return [text](QWidget *modal) {
        return qobject_cast<ZrCommandWindow *>(modal) && ZrWizardTest::clickButton(modal, text);
    };
}

// The save dialog's step: picks the path.
ModalDriver::Step saveAs(const QString &path)
{
    return [path](QWidget *modal) { return ZrTest::typeAndAccept(modal, path); };
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // The marker text keeps a file that cannot be opened apart from an empty one in failure
    // messages.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool waitForFile(const QString &path)
{
    QDeadlineTimer deadline(20000);
    // qWait() lets events run between the looks. The existence is tested once more at the end, so
    // a file that arrives right at the deadline still counts.
    while (!QFile::exists(path) && !deadline.hasExpired())
        QTest::qWait(20);
    return QFile::exists(path);
}

} // namespace

// Level 0 is an error: shown, it aborts; quiet, it neither opens a box nor aborts. Level 1 is a
// warning that answers true with or without its box. Level 2 is recorded as a warning too, but
// shows nothing and answers false.
TEST(ZrErrorHandler, LevelAndQuietDecideBoxAbortAndAnswer)
{
    ZrToolsTest::application();
    const struct
    {
        int level;
        bool quiet;
        bool answer;
        int box; // QMessageBox::Icon, 0 for none
        bool aborts;
        const char *recorded;
    } cases[] = {
        {0, false, false, QMessageBox::Critical, true, "[Error]: m"},
        {0, true, false, 0, false, "[Error]: m"},
        {1, false, true, QMessageBox::Warning, false, "[Warning]: m"},
        {1, true, true, 0, false, "[Warning]: m"},
        {2, false, false, 0, false, "[Warning]: m"},
        {2, true, false, 0, false, "[Warning]: m"},
    };
    for (const auto &c : cases) {
        const QString label = QStringLiteral("level %1 quiet %2").arg(c.level).arg(c.quiet);
        // A new handler for each case keeps the log down to the one line under test.
        ZrErrorHandler handler;
        QSignalSpy aborts(&handler, &ZrErrorHandler::abortInstallation);
        ModalDriver driver;
        EXPECT_EQ(handler.handleError(ZrErrorLevel(c.level), QStringLiteral("m"), nullptr, c.quiet), c.answer) << qPrintable(label);
        EXPECT_EQ(aborts.count(), c.aborts ? 1 : 0) << qPrintable(label);
        ASSERT_EQ(driver.boxes().size(), c.box ? 1 : 0) << qPrintable(label);
        if (c.box) {
            EXPECT_EQ(driver.boxes().first().icon, c.box) << qPrintable(label);
            EXPECT_EQ(driver.boxes().first().text, QStringLiteral("m")) << qPrintable(label);
        }

        // The report's file holds the recorded line, whatever was shown.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        // Two windows follow each other: the button in the report window opens the save dialog,
        // which the second step answers.
        ModalDriver report({chooseInReport(QStringLiteral("Save log as file")), saveAs(path)});
        handler.showErrorReport(nullptr);
        // Only the end of the file is compared, since the time stamp before the blank changes with
        // each run.
        EXPECT_TRUE(readFile(path).endsWith(QByteArray(" ") + c.recorded + "\r\n")) << qPrintable(label);
    }
}

TEST(ZrErrorHandler, SavedLogHasIsoStampsAndCrLfInRecordingOrder)
{
    ZrToolsTest::application();
    ZrErrorHandler handler;
    const QStringList texts = {QStringLiteral("first"), QStringLiteral("Grüße & 100%"), QStringLiteral("third")};
    for (const QString &text : texts)
        handler.handleError(elError, text, nullptr, true);
    handler.handleError(elWarning, QStringLiteral("last"), nullptr, true);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("errors.txt"));
    // The signal carries the path of the log as its first argument.
    QSignalSpy written(&handler, &ZrErrorHandler::writeLogFile);
    ModalDriver driver({chooseInReport(QStringLiteral("Save log as file")), saveAs(path)});
    handler.showErrorReport(nullptr);
    EXPECT_TRUE(driver.allStepsDone());
    ASSERT_EQ(written.count(), 1);
    EXPECT_EQ(written.first().first().toString(), path);

    const QByteArray bytes = readFile(path);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    QList<QByteArray> lines = bytes.split('\n');
    // The text ends with a line feed, so split() leaves an empty piece at the end: four messages
    // give five pieces.
    lines.removeLast();
    const QStringList expected = {QStringLiteral("[Error]: first"), QStringLiteral("[Error]: Grüße & 100%"),
                                  QStringLiteral("[Error]: third"), QStringLiteral("[Warning]: last")};
    ASSERT_EQ(lines.size(), expected.size());
    // The stamp has 19 characters, and with the blank after it the message starts at byte 20.
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d $"));
    for (int i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].endsWith('\r')) << i;
        // Drops the carriage return that was left when splitting at the line feed.
        const QByteArray line = lines[i].chopped(1);
        EXPECT_TRUE(stamp.match(QString::fromLatin1(line.left(20))).hasMatch()) << line.constData();
        // Windows-1252: "ü" and "ß" are one byte each.
        EXPECT_EQ(QString::fromLatin1(line.mid(20)), expected[i]) << i;
    }
    // The literal is split before the "e" because a hex escape takes in all hex digits that
    // follow, and "e" is one.
    EXPECT_TRUE(bytes.contains("Gr\xFC\xDF" "e"));
}

// Goes through the ways in which a report ends without a saved file; the writeLogFile signal must
// stay silent in all of them.
TEST(ZrErrorHandler, ReportWithoutMessagesCancelAndUnwritableFile)
{
    ZrToolsTest::application();
    ZrErrorHandler handler;
    {
        // Nothing recorded: no window at all.
        ModalDriver driver({[](QWidget *) { return true; }});
        handler.showErrorReport(nullptr);
        EXPECT_FALSE(driver.allStepsDone());
    }
    handler.handleError(elWarning, QStringLiteral("w"), nullptr, true);
    QSignalSpy written(&handler, &ZrErrorHandler::writeLogFile);
    {
        ModalDriver driver({chooseInReport(QStringLiteral("No, I wouldn't."))});
        handler.showErrorReport(nullptr);
        EXPECT_TRUE(driver.allStepsDone());
        EXPECT_TRUE(driver.boxes().isEmpty());
    }
    {
        // A cancelled save dialog ends the report silently.
        ModalDriver driver({chooseInReport(QStringLiteral("Save log as file")), [](QWidget *modal) {
                                // Returns false for other windows, so only the save dialog is
                                // rejected and counted.
                                auto *dialog = qobject_cast<QFileDialog *>(modal);
                                if (dialog)
                                    dialog->reject();
                                return dialog != nullptr;
                            }});
        handler.showErrorReport(nullptr);
        EXPECT_TRUE(driver.allStepsDone());
        EXPECT_TRUE(driver.boxes().isEmpty());
    }
    {
        QTemporaryDir dir;
        // The parent folder does not exist, so the file cannot be created although the dialog was
        // accepted.
        const QString path = dir.filePath(QStringLiteral("missing folder/log.txt"));
        ModalDriver driver({chooseInReport(QStringLiteral("Save log as file")), saveAs(path)});
        handler.showErrorReport(nullptr);
        ASSERT_EQ(driver.boxes().size(), 1);
        EXPECT_EQ(driver.boxes().first().icon, QMessageBox::Critical);
        // The dialog gives the path with links resolved.
        const QString text = driver.boxes().first().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("File '/")) && text.endsWith(QStringLiteral("/missing folder/log.txt' can't be created.")))
            << qPrintable(text);
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_EQ(written.count(), 0);
}

// The texts hold characters with a meaning of their own in a link, and the recorded link must
// decode to exactly these texts.
TEST(ZrErrorHandler, MailLinkReachesTheDesktopHandlerAndDecodesToTheLines)
{
    ZrToolsTest::application();
    QTemporaryDir dir;
    // A stand-in for the desktop's opener that records the link it was given.
    const QString record = dir.filePath(QStringLiteral("link"));
    {
        QFile opener(dir.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        // The link is written to a temporary name and then moved. waitForFile() looks only for
        // existence and could otherwise read a half-written file.
        opener.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$ZR_TEST_LINK.tmp\" && mv \"$ZR_TEST_LINK.tmp\" \"$ZR_TEST_LINK\"\n");
        // Closing writes out the buffer, and Linux refuses to run a file that is still open for
        // writing.
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The temporary folder comes first so that its xdg-open is found before an installed one; the
    // system folders stay in the list because the script calls mv.
    const ZrTest::ScopedEnvironment path("PATH", QFile::encodeName(dir.path()) + ":/usr/bin:/bin");
    const ZrTest::ScopedEnvironment out("ZR_TEST_LINK", QFile::encodeName(record));

    ZrErrorHandler handler;
    // A raw "&" or "#" would cut the body short, and "%41" must come back as these three
    // characters, not as "A".
    const QStringList texts = {QStringLiteral("a & b=c"), QStringLiteral("#hash + %41 100%"),
                               QStringLiteral("two\nlines / ä")};
    for (const QString &text : texts)
        handler.handleError(elError, text, nullptr, true);
    QTest::qWait(5); // the last message gets a time stamp of its own
    handler.handleError(elWarning, QStringLiteral("last?"), nullptr, true);

    ModalDriver driver({chooseInReport(QStringLiteral("Yes, via E-Mail"))});
    handler.showErrorReport(nullptr);
    EXPECT_TRUE(driver.boxes().isEmpty());
    ASSERT_TRUE(waitForFile(record));

    const QString link = QString::fromUtf8(readFile(record));
    EXPECT_TRUE(link.startsWith(QStringLiteral("mailto:%1?subject=").arg(QLatin1String(ZrMaker::BugReportAddress))))
        << qPrintable(link);
    // Only the separator of the two items is a raw delimiter.
    EXPECT_EQ(link.count(QLatin1Char('&')), 1) << qPrintable(link);
    EXPECT_FALSE(link.contains(QLatin1Char('#')));
    // The body ends with a line feed, which is written as %0A in the link.
    EXPECT_TRUE(link.endsWith(QStringLiteral("%0A")));

    // StrictMode rejects a badly encoded link, where the tolerant mode would repair it and hide
    // the mistake.
    const QUrlQuery query(QUrl(link, QUrl::StrictMode));
    // The subject is the message recorded last, and the body lists all messages in order, without
    // time stamps and with plain line feeds.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("[Warning]: last?"));
    QString body;
    for (const QString &text : texts)
        body += QStringLiteral("[Error]: ") + text + QLatin1Char('\n');
    body += QStringLiteral("[Warning]: last?\n");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
}

TEST(ZrErrorHandler, MissingMailProgramGivesAWarningBox)
{
    ZrToolsTest::application();
    QTemporaryDir dir;
    // The search path holds only this empty folder, so no program for opening links can be found
    // there.
    const ZrTest::ScopedEnvironment path("PATH", QFile::encodeName(dir.path()));
    ZrErrorHandler handler;
    handler.handleError(elError, QStringLiteral("e"), nullptr, true);
    ModalDriver driver({chooseInReport(QStringLiteral("Yes, via E-Mail"))});
    handler.showErrorReport(nullptr);
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_EQ(driver.boxes().first().icon, QMessageBox::Warning);
    // The box has to name the address, so that the user can still write by hand.
    EXPECT_TRUE(driver.boxes().first().text.contains(QLatin1String(ZrMaker::BugReportAddress)));
}
