/*
 * Checks the service menu's entries, their translation, the pages and the mail they open, and the
 * start of the remote-support programs. The text tests compare the menu with one table of expected
 * texts, while the web and mail tests trigger entries by position and compare the addresses a
 * catcher collected. The last test places this test program in a temporary folder and runs it
 * there as a child, because the remote programs are looked up beside the running executable. The
 * child does the starting, and the parent judges the result by a file that a script leaves behind.
 */
#include "ZrBaseTestSupport.h"

#include "ZrServiceMenu.h"
#include "ZrServiceRequestBody.h"
#include "ZrTestSupport.h"
#include "ZrVersion.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTranslator>
#include <QUrl>
#include <QUrlQuery>

#include <unistd.h>

namespace {

// The parent test sets this in the child's environment. Without it the child test skips itself, so
// an ordinary run of the suite passes it by.
constexpr char kChildRole[] = "ZR_TEST_SERVICE_MENU_CHILD";

// Marks every text of the two classes, as a German translation would change them.
class MarkingTranslator : public QTranslator
{
public:
    // Qt sends no language change for a translator that reports itself empty, and this one has no
    // loaded file, so the answer must be false.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        const QByteArray name(context);
        // The QByteArray makes this a comparison of contents; two plain char pointers would be
        // compared by address.
        if (name == "ZrServiceMenu" || name == "ZrServiceRequestBody")
            return QStringLiteral("DE ") + QString::fromUtf8(sourceText);
        // A null string tells Qt that this translator has no text, so it goes on to the next one
        // or the source text.
        return QString();
    }
};

// A null pointer stands for a separator. The positions equal those in menu.actions(), and other
// tests trigger entries by these numbers: 2 is the mail, 5 the service pack, 11 the remote
// presentation.
const char *const kTexts[] = {"Hotline information...", nullptr,           "Service E-Mail...",
                              "Service Fax...",         nullptr,           "Service Pack",
                              "Upgrade request",        nullptr,           "Service overview",
                              nullptr,                  "Remote control",  "Remote presentation"};

// The entries as "text" or "-" for a separator, with the prefix a translator put before them.
QStringList entries(const QMenu &menu)
{
    QStringList result;
    for (const QAction *action : menu.actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

QStringList expectedEntries(const QString &prefix)
{
    QStringList result;
    for (const char *text : kTexts)
        result.append(text ? prefix + QString::fromLatin1(text) : QStringLiteral("-"));
    return result;
}

} // namespace

TEST(ZrServiceMenu, EntriesSeparatorsAndIconsInOrder)
{
    ZrBaseTest::application();
    ZrServiceMenu menu;
    EXPECT_EQ(menu.title(), QStringLiteral("&Service"));
    EXPECT_EQ(entries(menu), expectedEntries(QString()));
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        }
        // Separators are included here: the menu has to own them too, so that they are deleted
        // with it.
        EXPECT_EQ(action->parent(), &menu);
    }

    // popup() returns at once, unlike exec(), so the test goes on and lets the pending events run
    // before the picture is taken.
    menu.popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(menu.grab().save(folder + QStringLiteral("/ZrServiceMenu.png")));
    menu.hide();
}

TEST(ZrServiceMenu, LanguageChangeTranslatesEveryTextAgain)
{
    ZrBaseTest::application();
    ZrServiceMenu menu;
    // Both objects exist before the translator does, so a text fixed at construction would show up
    // without the mark.
    ZrServiceRequestBody body(ZrVersion(7, 4, 0, 9));
    {
        MarkingTranslator translator;
        QCoreApplication::installTranslator(&translator);
        // QApplication posts the language change to its top-level widgets, so the menu gets it
        // once the events run.
        QCoreApplication::processEvents();
        EXPECT_EQ(menu.title(), QStringLiteral("DE &Service"));
        EXPECT_EQ(entries(menu), expectedEntries(QStringLiteral("DE ")));
        EXPECT_TRUE(body.bodyText().endsWith(QStringLiteral("DE Version:    7.4.9")));
        QCoreApplication::removeTranslator(&translator);
        // Removing the translator is a language change as well, and it too has to be delivered
        // before the plain texts can be compared.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(entries(menu), expectedEntries(QString()));
    EXPECT_EQ(menu.title(), QStringLiteral("&Service"));
}

TEST(ZrServiceRequestBody, BlankLinesRuleAndReadableVersion)
{
    ZrBaseTest::application();
    // The readable version leaves out the third number, whether it is zero or not: 7, 4, 0, 9
    // gives 7.4.9 and 8, 0, 3, 12 gives 8.0.12.
    struct Case
    {
        ZrVersion version;
        const char *tail;
    } cases[] = {{ZrVersion(7, 4, 0, 9), "Version:    7.4.9"}, {ZrVersion(8, 0, 3, 12), "Version:    8.0.12"}};
    for (const Case &c : cases) {
        // Eight line breaks with a blank after each make 24 characters, the rule 51, and the two
        // blanks, break and blank 5, so the version text starts at position 80.
        const QString expected = QStringLiteral("\r\n ").repeated(8) + QString(51, QLatin1Char('-'))
            + QStringLiteral("  \r\n ") + QString::fromLatin1(c.tail);
        EXPECT_EQ(ZrServiceRequestBody(c.version).bodyText(), expected) << c.tail;
    }
}

TEST(ZrServiceMenu, WebEntriesAndExportedFunctionsOpenTheMakersPages)
{
    ZrBaseTest::application();
    ZrBaseTest::UrlCatcher catcher;
    ZrServiceMenu menu;
    const QList<QAction *> actions = menu.actions();
    actions.at(5)->trigger(); // service pack
    actions.at(6)->trigger(); // upgrade request
    actions.at(8)->trigger(); // service overview
    // The exported functions work without the menu and must open the same addresses as its
    // entries, which is why two pages appear twice in the expected list.
    OpenDownloadServicePack();
    OpenUpgradeRequestForm();
    const QString server = QStringLiteral("https://www.corvella.example");
    const QString servicePack = server + QStringLiteral("/servicepacks/7/4");
    const QString upgrade = server + QStringLiteral("/software/upgrade/corvella-roradi/upgrade-bestellformular.html");
    QStringList opened;
    for (const QUrl &url : catcher.urls)
        opened.append(url.toString());
    EXPECT_EQ(opened, (QStringList{servicePack, upgrade, server + QStringLiteral("/corvella-roradi-software"),
                                   servicePack, upgrade}));
}

TEST(ZrServiceMenu, ServiceMailCarriesTheRequestBodyFullyEncoded)
{
    ZrBaseTest::application();
    ZrBaseTest::UrlCatcher catcher;
    ZrServiceMenu menu;
    menu.actions().at(2)->trigger();
    SendServiceEmail(); // no window open
    // The checks below index both addresses, so a wrong count has to end the test here.
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls.at(0), catcher.urls.at(1));

    const QUrl &url = catcher.urls.at(0);
    const QString encoded = url.toString(QUrl::FullyEncoded);
    // %0D%0A%20 is the encoded form of the carriage return, line feed and blank that begin the
    // request body.
    EXPECT_TRUE(encoded.startsWith(QStringLiteral("mailto:support@corvella.example?body=%0D%0A%20"))) << encoded.toStdString();
    EXPECT_FALSE(encoded.contains(QLatin1Char(' ')));
    EXPECT_FALSE(encoded.contains(QLatin1Char('\r')));
    const QUrlQuery query(url);
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("subject")));
    // Decoding fully brings back the line breaks and blanks, so the body can be compared character
    // by character with the text it was built from.
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_EQ(body, ZrServiceRequestBody(ZrVersion::APPLICATION()).bodyText());
    EXPECT_TRUE(body.endsWith(QStringLiteral("Version:    7.4.9")));
}

// Runs in a copy of the test program whose folder holds one of the two remote-support programs.
TEST(ZrServiceMenuChild, StartRemoteSupportPrograms)
{
    if (qEnvironmentVariableIsEmpty(kChildRole))
        GTEST_SKIP() << "the child of the remote-support test";
    ZrBaseTest::application();
    OpenRemoteControl();
    ZrServiceMenu menu;
    // The folder holds no program for this entry, so triggering it must pass without harm to the
    // child's exit code.
    menu.actions().at(11)->trigger(); // remote presentation, not installed
}

TEST(ZrServiceMenu, RemoteSupportProgramsStartFromTheProgramFolderWhenPresent)
{
    ZrBaseTest::application();
    // Not beside this test program: nothing happens.
    ASSERT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/CorvellaSupportFernwartung")));
    OpenRemoteControl();
    OpenRemotePresentation();

    // A program folder with a blank in its name, as program folders often have.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zr service-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("ZrBaseTests"));
    const QString self = QCoreApplication::applicationFilePath();
    // A hard link avoids copying the program but fails across file systems, hence the copy as a
    // fallback. A symbolic link would not do: on Linux Qt resolves it and would report the
    // original folder.
    if (::link(QFile::encodeName(self).constData(), QFile::encodeName(program).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(self, program));
    }
    const QString marker = folder.filePath(QStringLiteral("started"));
    const QString remote = folder.filePath(QStringLiteral("CorvellaSupportFernwartung"));
    QFile script(remote);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its argument count and own path to a temporary name and then renames it,
    // so the marker appears with its content complete.
    script.write(QStringLiteral("#!/bin/sh\necho \"$# $0\" > \"%1.tmp\"\nmv \"%1.tmp\" \"%1\"\n").arg(marker).toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildRole), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The filter limits the child to the one test meant for it; otherwise it would run this test
    // again and start children of its own.
    child.start(program, {QStringLiteral("--gtest_filter=ZrServiceMenuChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    // A skipped test also ends with 0, so the proof that the program started is the marker below.
    EXPECT_EQ(child.exitCode(), 0);

    // Waiting for the child does not cover the script it started, which may still be running, so
    // the marker is polled for.
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return QFile::exists(marker); }));
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    // No arguments, and the program's own path in one piece: started without a shell.
    EXPECT_EQ(QString::fromUtf8(started.readAll()).trimmed(), QStringLiteral("0 ") + remote);
    // The temporary name must be gone after the rename. Sorting by name is case-sensitive here,
    // which puts the capital Z before the small s.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("CorvellaSupportFernwartung"), QStringLiteral("ZrBaseTests"),
                           QStringLiteral("started")}));
}

