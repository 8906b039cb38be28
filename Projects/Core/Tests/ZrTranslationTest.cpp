/*
 * Tests the way from translation files in the Qt resources to translated texts, and the storage of
 * the chosen language. QmResources builds real .qm files for a test and registers them; the
 * service lists their languages or activates one, and hello() shows which file answers. An
 * activation returns a manager that owns its translators, so the texts change back when it is
 * destroyed. The settings test redirects the QSettings paths, which are shared by the whole
 * process, and sets them again at the end.
 */
#include "ZrResourceBasedTranslationService.h"
#include "ZrTranslationManager.h"
#include "ZrTranslationSettingsService.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QPointer>
#include <QProcess>
#include <QResource>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

namespace {

// Translation files made by lrelease, packed by rcc and registered at the resource root for
// the life of the object. Each file translates "Hello" in the context named by its module
// (the name up to the first underscore) to "Hello from <file base name>".
class QmResources
{
public:
    // Three steps in fixed order: lrelease makes a .qm from each generated .ts, rcc packs them as
    // listed in the .qrc, and the result is registered. An empty list gives a resource file
    // without entries.
    explicit QmResources(const QStringList &fileNames)
    {
        const QString tools = QLibraryInfo::location(QLibraryInfo::BinariesPath);
        QString qrc = "<RCC><qresource prefix=\"/\">\n";
        for (const QString &fileName : fileNames) {
            const QString base = fileName.left(fileName.lastIndexOf('.'));
            // "My_Module_fr" gives module "My", while the text keeps the whole base name. So a
            // test can tell which of two files for one module was loaded.
            const QString module = base.section('_', 0, 0);
            const QString ts = m_dir.filePath(base + ".ts");
            writeFile(ts,
                      QString("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                              "<TS version=\"2.1\"><context><name>%1</name><message>"
                              "<source>Hello</source><translation>Hello from %2</translation>"
                              "</message></context></TS>\n")
                          .arg(module, base)
                          .toUtf8());
            run(tools + "/lrelease", {"-silent", ts, "-qm", m_dir.filePath(fileName)});
            qrc += QString("<file>%1</file>\n").arg(fileName);
        }
        qrc += "</qresource></RCC>\n";
        writeFile(m_dir.filePath("translations.qrc"), qrc.toUtf8());
        m_rcc = m_dir.filePath("translations.rcc");
        run(tools + "/rcc", {"-binary", m_dir.filePath("translations.qrc"), "-o", m_rcc});
        m_registered = QResource::registerResource(m_rcc);
        EXPECT_TRUE(m_registered);
    }
    ~QmResources()
    {
        // Runs before m_dir is destroyed, so the resource is released while its file still exists.
        if (m_registered)
            QResource::unregisterResource(m_rcc);
    }

private:
    // ASSERT needs a function returning void. It leaves just this helper, so the constructor goes
    // on after a failure. The file is closed on return, before a tool reads it.
    static void writeFile(const QString &path, const QByteArray &contents)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    static void run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        // Waits for the tool to end, since the next step reads its output.
        ASSERT_TRUE(process.waitForFinished(30000)) << program.toStdString();
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    }

    QTemporaryDir m_dir;
    QString m_rcc;
    bool m_registered = false;
};

// Without a matching translator, translate() returns the source text, so plain "Hello" means that
// no file answered.
QString hello(const char *module)
{
    return QCoreApplication::translate(module, "Hello");
}

class ZrTranslationTest : public ::testing::Test
{
protected:
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application{m_argc, m_argv};
    // Declared after the application, so it is destroyed before it.
    ZrResourceBasedTranslationService m_service;
};

const QLocale englishUs(QLocale::English, QLocale::UnitedStates);
const QLocale germanGermany(QLocale::German, QLocale::Germany);

} // namespace

TEST_F(ZrTranslationTest, AvailableLanguagesStartWithEnglishAndListEachLanguageOnce)
{
    // English comes first even without files. A bare "de" is reported as German for Germany, and
    // the two files without an underscore give the C locale a single time.
    struct Case
    {
        const char *name;
        QStringList files;
        QList<QLocale> expected;
    } cases[] = {
        {"none", {}, {englishUs}},
        {"shipped files",
         {"qtbase_de.qm", "qt_de.qm", "qtwebengine_de.qm", "Corvella_de.qm"},
         {englishUs, germanGermany}},
        {"tag after the last underscore, no underscore gives C",
         {"My_Module_fr.qm", "nounderscore.qm", "other.qm"},
         {englishUs, QLocale(QLocale::French, QLocale::France), QLocale::c()}},
    };
    for (const Case &c : cases) {
        // Unregistered at the end of each round, so the files of one case are not seen by the
        // next.
        QmResources resources(c.files);
        EXPECT_EQ(m_service.getAvailableLanguages(), c.expected) << c.name;
    }
}

TEST_F(ZrTranslationTest, ActivationInstallsEveryModuleOfTheLocale)
{
    QmResources resources({"qtbase_de.qm", "Corvella_de.qm", "Corvella_fr.qm", "Installer_fr.qm"});
    // The manager has to be kept in a variable: destroying it would remove the translators before
    // hello() asks them.
    auto manager = ZrResourceBasedTranslationService::factory()->activateLanguage(germanGermany);
    EXPECT_EQ(manager->getLocale(), germanGermany);
    EXPECT_EQ(hello("qtbase"), "Hello from qtbase_de");
    EXPECT_EQ(hello("Corvella"), "Hello from Corvella_de");
    EXPECT_EQ(hello("Installer"), "Hello"); // no German file for this module
}

TEST_F(ZrTranslationTest, ModulePrefixIsThePartBeforeTheFirstUnderscore)
{
    QmResources resources({"My_Module_fr.qm", "My_fr.qm"});
    auto manager = m_service.activateLanguage(QLocale(QLocale::French, QLocale::France));
    // Both files name module "My", so ":/My_fr.qm" is what gets loaded.
    EXPECT_EQ(hello("My"), "Hello from My_fr");
}

TEST_F(ZrTranslationTest, LocaleWithoutTranslationsGivesEmptyManagerAndSourceTexts)
{
    QmResources resources({"qtbase_de.qm", "Corvella_de.qm"});
    // No file matches, yet a usable manager with the requested locale comes back, so callers need
    // no special case for English.
    auto manager = m_service.activateLanguage(englishUs);
    EXPECT_EQ(manager->getLocale(), englishUs);
    EXPECT_EQ(hello("Corvella"), "Hello");
    EXPECT_EQ(hello("qtbase"), "Hello");
}

TEST_F(ZrTranslationTest, DestroyingAManagerRemovesOnlyItsOwnTranslators)
{
    QmResources resources({"Corvella_de.qm", "Corvella_fr.qm"});
    auto german = m_service.activateLanguage(germanGermany);
    auto french = m_service.activateLanguage(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(hello("Corvella"), "Hello from Corvella_fr"); // the newest translator wins

    // Qt asks the translators in reverse order of installation. With the French one gone, the
    // German one, still installed below it, answers again.
    french.reset();
    EXPECT_EQ(hello("Corvella"), "Hello from Corvella_de");
    german.reset();
    EXPECT_EQ(hello("Corvella"), "Hello");
}

TEST(ZrTranslationManager, TranslatorRefusedByTheApplicationIsDeleted)
{
    // Qt refuses to install a translator when no application object exists, which is the case
    // wanted here; hence TEST and not the fixture.
    if (QCoreApplication::instance())
        GTEST_SKIP() << "needs a process without application object";
    auto manager = ZrTranslationManager::factory(germanGermany);
    auto translator = std::make_unique<QTranslator>();
    // The QPointer becomes null when the translator is deleted, which shows that the manager does
    // not keep a refused one.
    QPointer<QTranslator> watched(translator.get());
    manager->addTranslation(std::move(translator));
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(manager->getLocale(), germanGermany);
}

TEST(ZrTranslationSettingsService, UserChoiceWinsOverMachineDefault)
{
    QTemporaryDir dir;
    // Both scopes must be redirected before the service or a QSettings object is created,
    // otherwise real settings of the user or the machine would be read and written.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("user"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.filePath("machine"));
    auto service = ZrTranslationSettingsService::factory();
    EXPECT_TRUE(service->getChoosenLanguage().isEmpty());

    // What the installer writes for every user of the machine.
    QSettings(QSettings::NativeFormat, QSettings::SystemScope, "Corvella", "Corvella Roradi")
        .setValue("language", "de_DE");
    EXPECT_EQ(service->getChoosenLanguage(), "de_DE");

    service->setChoosenLanguage("fr_FR");
    // A fresh service object reads the value, so it must have been stored and not just remembered
    // by the first one.
    EXPECT_EQ(ZrTranslationSettingsService().getChoosenLanguage(), "fr_FR");
    // The choice of a user must leave the default of the machine untouched for the other users.
    EXPECT_EQ(
        QSettings(QSettings::NativeFormat, QSettings::SystemScope, "Corvella", "Corvella Roradi")
            .value("language"),
        "de_DE");
    EXPECT_TRUE(QFile::exists(dir.filePath("user/Corvella/Corvella Roradi.conf")));

    // Qt's defaults on this platform, for the tests that follow in this process.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       QLibraryInfo::location(QLibraryInfo::SettingsPath));
}
