/*
 * Checks which arguments the help browser is started with for a given context. The test runs in
 * two roles chosen by an environment variable: the parent builds a folder with a copy of this
 * program and a recording script, then starts the copy, which runs the same test, opens the help
 * and returns. The script writes its arguments to a file, which the parent waits for and compares.
 */
#include "ZrContextualHelp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>

namespace {

// Each name is used on both sides of a process boundary: the copied program reads the first, and
// the recording script expands the second as a shell variable.
const char *const s_childContext = "ZR_TEST_CONTEXTUAL_HELP_CONTEXT";
const char *const s_argumentsFile = "ZR_TEST_CONTEXTUAL_HELP_ARGUMENTS";

} // namespace

// The help browser is looked for beside the program, so the test runs a copy of this test
// program from a folder that also holds a stand-in browser recording its arguments.
TEST(ZrContextualHelp, OpensBrowserBesideProgramRightAlignedWithContentHidden)
{
    // The copy's role. Without this early return, it would build a folder and start further copies
    // itself.
    if (qEnvironmentVariableIsSet(s_childContext)) {
        int argc = 1;
        char name[] = "contextualhelpchild";
        char *argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);
        ZrContextualHelp().open(qEnvironmentVariable(s_childContext));
        return;
    }

    int argc = 1;
    char name[] = "contextualhelptest";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("ZrCoreTestsCopy"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QFile browser(dir.filePath(QStringLiteral("CorvellaHelpBrowser")));
    ASSERT_TRUE(browser.open(QIODevice::WriteOnly));
    // The script writes one argument per line into a ".part" file and then renames it. The parent
    // polls for the final name, so it cannot pick up a half-written record.
    browser.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$" + QByteArray(s_argumentsFile)
                  + "\".part && mv \"$" + QByteArray(s_argumentsFile) + "\".part \"$"
                  + QByteArray(s_argumentsFile) + "\"\n");
    browser.close();
    const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    ASSERT_TRUE(browser.setPermissions(executable));
    ASSERT_TRUE(QFile::setPermissions(program, executable));

    // A context with a leading slash is passed as a slug, others as a context. Both are
    // lower-cased, and "::" becomes a dash: "Main::AddressWindow" gives "main-addresswindow".
    // Blanks stay.
    struct Case
    {
        const char *context;
        QStringList arguments;
    } cases[] = {
        {"Main::AddressWindow",
         {"--content=hidden", "--context=main-addresswindow", "--alignment=right"}},
        {"/Articles/Intro", {"--content=hidden", "--slug=/articles/intro", "--alignment=right"}},
        {"Plain Context", {"--content=hidden", "--context=plain context", "--alignment=right"}},
    };
    int index = 0;
    for (const Case &c : cases) {
        // A file of its own for each case, so an earlier record cannot end the wait too soon.
        const QString recorded = dir.filePath(QStringLiteral("arguments%1.txt").arg(index++));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(s_childContext), QString::fromUtf8(c.context));
        environment.insert(QString::fromLatin1(s_argumentsFile), recorded);
        child.setProcessEnvironment(environment);
        child.start(program, {QStringLiteral("--gtest_filter=ZrContextualHelp.*")});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();

        // The browser is started detached: wait for its record.
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(recorded) && clock.elapsed() < 10000)
            QThread::msleep(20);
        QFile file(recorded);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.context;
        const QStringList arguments = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(arguments, c.arguments) << c.context;
    }
}
