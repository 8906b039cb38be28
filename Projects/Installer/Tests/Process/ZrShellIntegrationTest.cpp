/*
 * Checks what the process page leaves in the registry and in the link folders, and what it takes
 * away again. The first test reads back the keys for file types and protocols and splits their
 * open commands as a command line; the second creates links for several setup types and desktop
 * modes; the third deletes links. The page enters what it creates in m_log, and the deletion works
 * from that record, so the tests compare the log as well as the registry and the disk.
 */
#include "ZrProcessPageFixture.h"
#include "ZrProcessTestSupport.h"

#include "ZrRegistry.h"
#include "ZrSystemHelpers.h"

#include <ZrWindowsCommandLine.h>

#include <QDir>
#include <QFileInfo>

using ZrProcessTest::ProcessPageTest;
using ZrProcessTest::writeFile;

TEST_F(ProcessPageTest, FileTypesAndProtocolsOpenWithQuotedCommands)
{
    // The spaces in both paths matter: without quotes in the registered commands, the split
    // further down would cut the paths apart.
    const QString program = box(QStringLiteral("opt/Corvella Roradi"));
    const QString files = box(QStringLiteral("Documents/Corvella Data/Files.fdb"));
    m_page->registerFileExtentions(program, files);

    // Without a name the lambda reads the key's default value, otherwise the named string value.
    const auto read = [](ZrIRegistry::WinKeyRoot root, const char *key, const QString &name = QString()) {
        return name.isEmpty() ? ZrRegistry::readDefault(QLatin1String(key), root, ZrIRegistry::KEY_READ)
                              : ZrRegistry::readString(QLatin1String(key), name, root, ZrIRegistry::KEY_READ);
    };
    const auto classes = ZrIRegistry::HKEY_CLASSES_ROOT;
    const auto machine = ZrIRegistry::HKEY_LOCAL_MACHINE;
    EXPECT_EQ(read(classes, ".Mod"), QStringLiteral("CV.Symbol"));
    EXPECT_EQ(read(classes, "CV.Symbol"), QStringLiteral("Corvella CAD symbol"));
    EXPECT_EQ(read(classes, "CV.Makro\\DefaultIcon"), program + QStringLiteral("/CorvellaCad,1"));
    // QString() also equals an empty string, so the next line checks separately that the key
    // exists.
    EXPECT_EQ(read(classes, ".Ruv\\ShellNew", QStringLiteral("NullFile")), QString());
    EXPECT_TRUE(RegistryKeyExists(classes, QStringLiteral(".Ruv\\ShellNew"), ZrIRegistry::KEY_READ));
    EXPECT_EQ(read(classes, "CV.Document\\DefaultIcon"), program + QStringLiteral("/CorvellaCad,3"));
    EXPECT_EQ(read(machine, "Software\\Classes\\erp", QStringLiteral("Source Filter")),
              QStringLiteral("{5F492479-8CEC-41EC-BCF0-48091ADD1944}"));
    EXPECT_EQ(read(machine, "Software\\Classes\\zrofile\\DefaultIcon"), program + QStringLiteral("/zfh"));

    // Each open command, the shell's %1 filled in, splits into the program and its arguments.
    const struct
    {
        ZrIRegistry::WinKeyRoot root;
        const char *key;
        // The command after splitting, with the program path first.
        QStringList arguments;
    } commands[] = {
        {classes, "CV.Document\\shell\\open\\command",
         {program + QStringLiteral("/CorvellaCad"), QStringLiteral("/F=/tmp/a drawing.ruv")}},
        {machine, "Software\\Classes\\erp\\shell\\open\\command",
         {program + QStringLiteral("/CorvellaRoradi"), QStringLiteral("/URL=/tmp/a drawing.ruv")}},
        {machine, "Software\\Classes\\zrofile\\shell\\open\\command",
         {program + QStringLiteral("/zfh"), QStringLiteral("load"), files, QStringLiteral("/tmp/a drawing.ruv")}},
    };
    for (const auto &c : commands) {
        const QString command = read(c.root, c.key);
        // The placeholder needs its own quotes, or a file name with a space would arrive as
        // several arguments. With them, "/tmp/a drawing.ruv" stays whole, as in the single
        // argument "/F=/tmp/a drawing.ruv".
        EXPECT_TRUE(command.contains(QStringLiteral("\"%1\""))) << command.toStdString();
        // replace() changes the string in place, so it works on a copy of the const command. A
        // split that yields no value differs from the filled optional and fails the check.
        EXPECT_EQ(ZrWindowsCommandLine::split(QString(command).replace(QStringLiteral("%1"), QStringLiteral("/tmp/a drawing.ruv"))),
                  std::optional<QStringList>(c.arguments))
            << command.toStdString();
    }
    // The comparison includes the order. The log holds the top key of a type or protocol, while
    // subkeys such as DefaultIcon and ShellNew do not appear in it.
    EXPECT_EQ(m_log->registryKeys(),
              QStringList({"HKEY_CLASSES_ROOT\\.Mod", "HKEY_CLASSES_ROOT\\CV.Symbol", "HKEY_CLASSES_ROOT\\.Mac",
                           "HKEY_CLASSES_ROOT\\CV.Makro", "HKEY_CLASSES_ROOT\\.Ruv", "HKEY_CLASSES_ROOT\\CV.Document",
                           "HKEY_LOCAL_MACHINE\\Software\\Classes\\erp", "HKEY_LOCAL_MACHINE\\Software\\Classes\\zrofile"}));
}

TEST_F(ProcessPageTest, ShellLinksByDesktopModeAndSetupType)
{
    const QString program = box(QStringLiteral("opt/Corvella Roradi"));
    const struct
    {
        ZrSetupType type;
        int suffix;
        // 0 makes no desktop links; 1 and 2 do, and 2 also passes true to desktopPath below.
        int desktopMode;
        // In the order of QDir::Name, where the space sorts before the dot: "Corvella Roradi
        // Testmandant.desktop" precedes "Corvella Roradi.desktop". A workstation installation has
        // no Backup Manager link.
        QStringList startMenu; // link files in the start-menu folder
        bool desktop;
    } cases[] = {
        {stInstall, 0, 1,
         {"Corvella Backup Manager.desktop", "Corvella Plug-in-Manager.desktop", "Corvella Roradi Testmandant.desktop",
          "Corvella Roradi.desktop", "Corvella Session Manager.desktop"},
         true},
        {stUpdate, 3, 2,
         {"Corvella Backup Manager-3.desktop", "Corvella Plug-in-Manager-3.desktop",
          "Corvella Roradi-3 Testmandant.desktop", "Corvella Roradi-3.desktop", "Corvella Session Manager-3.desktop"},
         true},
        {stInstall, 0, 0,
         {"Corvella Backup Manager.desktop", "Corvella Plug-in-Manager.desktop", "Corvella Roradi Testmandant.desktop",
          "Corvella Roradi.desktop", "Corvella Session Manager.desktop"},
         false},
        {stWorkstationsInstall, 0, 1,
         {"Corvella Plug-in-Manager.desktop", "Corvella Roradi Testmandant.desktop", "Corvella Roradi.desktop",
          "Corvella Session Manager.desktop"},
         true},
    };
    // An executable program gets an application entry with its arguments.
    ASSERT_TRUE(QDir().mkpath(program));
    writeFile(program + QStringLiteral("/CorvellaRoradi"), "#!/bin/sh\n");
    QFile::setPermissions(program + QStringLiteral("/CorvellaRoradi"), QFile::ReadOwner | QFile::ExeOwner);
    for (const auto &c : cases) {
        // The page is made anew before the settings are filled, since the log and the page text
        // are compared below as if this case were the first.
        makePage(c.type);
        m_settings->setSuffix(c.suffix);
        m_settings->setDesktopLinkMode(c.desktopMode);
        // Suffix 3 gives "Corvella Roradi-3", suffix 0 the bare product name.
        const QString appName = m_settings->productName() + m_settings->dashSuffix();
        const QString startMenu = m_settings->startMenuPath() + QLatin1Char('/') + appName;
        const QString desktop = m_settings->desktopPath(c.desktopMode == 2);
        // Three cases use suffix 0 and therefore the same application name, so links left by an
        // earlier case would spoil the listings.
        QDir(startMenu).removeRecursively();
        QDir(desktop).removeRecursively();
        // The step makes the start-menu folder itself; the desktop is there on every machine.
        ASSERT_TRUE(QDir().mkpath(desktop));

        m_page->createFileLinks(program);
        EXPECT_EQ(QDir(startMenu).entryList(QDir::Files, QDir::Name), c.startMenu) << c.type << " " << c.desktopMode;
        // The start menu is recorded as one folder, the desktop links as single files with the
        // application link first. Without desktop links the folder is the only entry.
        QStringList links{startMenu};
        if (c.desktop) {
            links << desktop + QLatin1Char('/') + appName + QStringLiteral(".desktop")
                  << desktop + QLatin1Char('/') + appName + QStringLiteral(" Testmandant.desktop");
            EXPECT_EQ(QDir(desktop).entryList(QDir::Files).size(), 2);
        } else {
            EXPECT_TRUE(QDir(desktop).entryList(QDir::Files).isEmpty());
        }
        EXPECT_EQ(m_log->links(), links);
        const QByteArray test = ZrProcessTest::readFile(startMenu + QLatin1Char('/') + appName + QStringLiteral(" Testmandant.desktop"));
        EXPECT_TRUE(test.contains("WorkstationTest.ini")) << test.toStdString();
        EXPECT_TRUE(m_page->detailText().toPlainText().startsWith(QStringLiteral("Create: Application-link")));
    }
}

TEST_F(ProcessPageTest, OnlyRecordedLinkFilesAreDeleted)
{
    const QString folder = box(QStringLiteral("Desktop"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Corvella Roradi")));
    const QString outside = box(QStringLiteral("keep.desktop"));
    writeFile(outside, "[Desktop Entry]\n");
    writeFile(folder + QStringLiteral("/Corvella Roradi.desktop"), "[Desktop Entry]\n");
    writeFile(folder + QStringLiteral("/notes.txt"), "x");
    // A symbolic link in the desktop folder whose target lies outside it, to tell deleting the
    // link from deleting the target.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/linked.desktop")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/folder.desktop")));
    const struct
    {
        QString path;
        bool deleted;
    } cases[] = {
        {folder + QStringLiteral("/Corvella Roradi.desktop"), true},
        {folder + QStringLiteral("/linked.desktop"), true}, // the link, not its target
        {folder + QStringLiteral("/Corvella Roradi"), false},
        {folder + QStringLiteral("/folder.desktop"), false},
        {folder + QStringLiteral("/notes.txt"), false},
        {folder + QStringLiteral("/missing.desktop"), false},
        {outside, false}, // a link file, but not in a desktop or start-menu folder
    };
    // Every path is recorded, so an entry in the log alone is not enough for deletion: the kind of
    // file, its extension and its folder must fit too.
    for (const auto &c : cases)
        m_log->addLink(c.path, QString());
    m_page->deleteFileLinksFromLog(*m_log);
    for (const auto &c : cases) {
        const QFileInfo info(c.path);
        // exists() follows a symbolic link to its target, so isSymLink() is asked as well to
        // notice the link itself. missing.desktop is not deleted but was never there either, so
        // the expected value for it is false.
        EXPECT_EQ(info.exists() || info.isSymLink(), !c.deleted && !c.path.endsWith(QStringLiteral("missing.desktop")))
            << c.path.toStdString();
    }
    // This file was at risk twice: as a recorded path and as the target of linked.desktop.
    EXPECT_TRUE(QFileInfo::exists(outside));
    // The record is emptied completely, including the entries whose files were left alone.
    EXPECT_TRUE(m_log->links().isEmpty());
}
