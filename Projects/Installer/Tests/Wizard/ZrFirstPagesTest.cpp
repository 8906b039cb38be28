/*
 * Tests the welcome, licence and install-type pages, each built directly on a settings object
 * without the wizard around it. The pages store choices in the settings and steer the wizard by
 * signals, most of them sent through the settings too; TypeSignals records these for the tests.
 * The install-type page depends on the uninstall entries in the registry, so a test has to prepare
 * them before it builds the page. Its question about an older version is modal and is answered by
 * a handler set up before the click.
 */
#include "ZrInstallTypePage.h"
#include "ZrLicensePage.h"
#include "ZrPageTestSupport.h"
#include "ZrRegistryStore.h"
#include "ZrWelcomePage.h"
#include "ZrWizardTestSupport.h"

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTranslator>

using namespace ZrPageTest;
using Setup::ZrSettings;
using ZrTest::ModalDriver;

namespace {

// Translates the licence's resource name into another file name.
class LicenceNameTranslator : public QTranslator
{
public:
    // The file name is handed out in place of the licence's resource name, so a test can point the
    // page at any file.
    explicit LicenceNameTranslator(const QString &fileName)
        : m_fileName(fileName)
    {
    }
    // A translator without a loaded file counts as empty, and Qt then sends no language change
    // when it is installed. This one never loads a file, so it has to say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *disambiguation, int) const override
    {
        // All three parts have to match, the disambiguation included. If the page changes any of
        // them, the file name no longer gets through and the licence test fails.
        if (qstrcmp(context, "ZrLicensePage") == 0 && qstrcmp(source, ":/texts/License_en.txt") == 0
            && qstrcmp(disambiguation, "Current locate") == 0)
            return m_fileName;
        // A null string means "no translation", so every other text falls back to its source.
        return QString();
    }

private:
    QString m_fileName;
};

// What an install-type page told the wizard.
struct TypeSignals
{
    // The page may be null for tests that have no install-type page; then only the settings'
    // signals are recorded. The recorder has to outlive the clicks it should see, since the
    // connections end with it.
    explicit TypeSignals(ZrInstallTypePage *page, ZrSettings &settings)
    {
        if (page)
            QObject::connect(page, &ZrInstallTypePage::switchSetupType, &context,
                             [this](ZrSetupType type) { switched << type; });
        QObject::connect(&settings, &ZrSettings::sNextPage, &context, [this] { ++nextPages; });
        QObject::connect(&settings, &ZrSettings::changeNextEnable, &context, [this](bool on) { nextEnabled << on; });
    }
    QObject context; // ends the connections with the recorder
    QList<int> switched;
    int nextPages = 0;
    QList<bool> nextEnabled;
};

class ZrFirstPagesTest : public PageTest
{
protected:
    // An older installation that the upgrade can take over.
    static void addUpgradableInstallation()
    {
        using namespace ZrRegistryStore;
        // A failed assertion leaves only this helper, not the calling test, which would then go on
        // without the older installation.
        Key key = 0;
        ASSERT_EQ(createKey(LocalMachine,
                            QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvella Roradi-3"),
                            KeyAllAccess, &key),
                  0u);
        for (const auto &[name, value] : {std::pair<QString, QString>{"DisplayName", "Corvella Roradi-3"},
                                          std::pair<QString, QString>{"DisplayVersion", "7.3"}}) {
            // A registry string is stored as UTF-16 with its closing zero, hence one more
            // character than the text and two bytes for each: "7.3" takes (3 + 1) * 2 = 8 bytes.
            const QByteArray data(reinterpret_cast<const char *>(value.utf16()), (value.size() + 1) * 2);
            // A failure is only recorded here, so the key is still closed below.
            EXPECT_EQ(setValue(key, name, String, data), 0u);
        }
        closeKey(key);
    }
};

} // namespace

TEST_F(ZrFirstPagesTest, WelcomeTitleAndGreetingFollowTheSetupType)
{
    const struct
    {
        ZrSetupType type;
        QString title;    // %1 name, %2 version, %3 name and version
        QString greeting;
    } cases[] = {
        {stInstall, "Welcome to the Corvella world", "This wizard will help you to install %1 %2"},
        {stUpgrade, "Welcome to the Corvella world", "This wizard will help you to install %1 %2"},
        {stUninstall, "Welcome to %1 uninstall wizard", "This wizard will help you to uninstall %1 %2"},
        {stUpdate, "Welcome to %3 update wizard", "This wizard will help you to update %3"},
        {stWorkstationsInstall, "Welcome to %1 workstation setup wizard", "This wizard will help you to install %1 %2"},
        {stWorkstationUninstall, "Welcome to %1 workstation uninstall wizard",
         "This wizard will help you to uninstall %1 %2"},
        {stWorkstationUpdate, "Welcome to %1 workstation update wizard", "This wizard will help you to update %1 %2"},
    };
    for (const auto &c : cases) {
        ZrSettings settings(c.type);
        settings.setApplicationName("Roradi Test");
        ZrWelcomePage page(false, &settings, wizardTexts(), nullptr, QString(), QString());
        // Placeholders are replaced by their exact text. arg() fills the lowest number present, so
        // a title with only %3 would receive the application name instead of name and version.
        const auto fill = [&](QString text) {
            return text.replace("%1", settings.applicationName())
                .replace("%2", settings.productVersion())
                .replace("%3", settings.productNameAndVersion());
        };
        // The texts are set by this call alone; the page does not have to be shown for them.
        page.retranslateUi();
        // Restricted to direct children, so labels inside nested widgets cannot upset the count or
        // the index.
        const QList<QLabel *> labels = page.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(labels.size(), 2);
        EXPECT_EQ(labels[0]->text(), "<h2>" + fill(c.title) + "</h2>") << c.type;
        const QString text = labels[1]->text();
        EXPECT_TRUE(text.startsWith(fill(c.greeting) + ".<br/><br/>Before you continue with the installation"))
            << c.type << " " << text.toStdString();
        for (const char *part : {"<a href=\"https://www.corvella.example/support/manuals/\">installation instructions</a>",
                                 "<ul><li>Tel.: <a href=\"tel:+441632960123\">+44 1632 960123</a></li></ul>",
                                 "<ul><li>E-Mail: <a href=\"mailto:support@corvella.example\">support@corvella.example</a>"
                                 "</li></ul>Click <b>Next</b> to continue."})
            EXPECT_TRUE(text.contains(QLatin1String(part))) << c.type << " " << part;
        // Without this a label only emits a signal when a link is clicked, and the web, phone and
        // mail links would do nothing by themselves.
        EXPECT_TRUE(labels[1]->openExternalLinks());
        if (c.type == stInstall || c.type == stUpdate)
            screenshot(page, QStringLiteral("Welcome-%1").arg(int(c.type)));
    }
}

TEST_F(ZrFirstPagesTest, LicenceMustBeAcceptedAndKeepsItsState)
{
    // The setup type is still open at this point, and the licence page has to work without it.
    ZrSettings settings(stUnknownType);
    {
        ZrLicensePage page(true, &settings, wizardTexts(), nullptr, "Licence", "Please read");
        // Created before showPage(), because that call already sends the first value.
        TypeSignals seen(nullptr, settings);
        auto *box = page.findChild<QCheckBox *>();
        auto *view = page.findChild<QTextEdit *>();
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(view->toPlainText().startsWith("END-USER LICENCE AGREEMENT"));
        EXPECT_EQ(box->text(), "I a&ccept the terms in the licence");
        page.showPage();
        box->click();
        EXPECT_TRUE(settings.agreementAccepted());
        screenshot(page, "Licence");
        box->click();
        EXPECT_FALSE(settings.agreementAccepted());
        box->click();
        // The first false comes from showPage() with the box unticked; the other three follow the
        // three clicks.
        EXPECT_EQ(seen.nextEnabled, (QList<bool>{false, true, false, true}));
    }
    // Back on the page (a new one is built the same way) the box and Next show the choice.
    ZrLicensePage again(true, &settings, wizardTexts(), nullptr, QString(), QString());
    QSignalSpy next(&settings, SIGNAL(changeNextEnable(bool)));
    // This page has never been clicked, so the ticked box and the single true for Next can only
    // come from the settings.
    again.showPage();
    EXPECT_TRUE(again.findChild<QCheckBox *>()->isChecked());
    ASSERT_EQ(next.count(), 1);
    EXPECT_TRUE(next.first().first().toBool());
}

TEST_F(ZrFirstPagesTest, LicenceFileNameIsTranslatableAndAMissingFileLeavesTheViewEmpty)
{
    ZrSettings settings(stUnknownType);
    ZrLicensePage page(true, &settings, wizardTexts(), nullptr, QString(), QString());
    auto *view = page.findChild<QTextEdit *>();
    QFile german(m_dir.filePath("Lizenz.txt"));
    ASSERT_TRUE(german.open(QIODevice::WriteOnly));
    // Written with a tag but expected without it, so the page has to read the file as rich text.
    german.write("<p>Lizenzvertrag</p>");
    german.close();
    const struct
    {
        QString file;
        QString shown;
    } cases[] = {{german.fileName(), "Lizenzvertrag"}, {m_dir.filePath("missing.txt"), ""}};
    // The order of the rows matters: the missing file comes second, when the view still holds the
    // first text. An empty view then proves that the old licence was cleared.
    for (const auto &c : cases) {
        // Installed for the length of one retranslateUi() call and removed again, so the page's
        // other steps and later tests do not meet it.
        LicenceNameTranslator translator(c.file);
        QCoreApplication::installTranslator(&translator);
        page.retranslateUi();
        QCoreApplication::removeTranslator(&translator);
        EXPECT_EQ(view->toPlainText(), c.shown) << c.file.toStdString();
    }
    // Accepting still has to release Next when no licence text could be loaded.
    QSignalSpy next(&settings, SIGNAL(changeNextEnable(bool)));
    page.findChild<QCheckBox *>()->click();
    ASSERT_EQ(next.count(), 1);
    EXPECT_TRUE(next.first().first().toBool());
}

TEST_F(ZrFirstPagesTest, InstallTypeChoices)
{
    enum Choice { Full, Upgrade };
    const struct
    {
        const char *name;
        bool olderInstallation;
        Choice choice;
        QMessageBox::StandardButton answer; // to the older-version question, NoButton: none expected
        // The value expected in the settings right after the click. Each row starts from
        // itUpgrade, so answering No shows as that value left alone.
        int installType;
        QList<int> switched;
        int nextPages;
    } cases[] = {
        {"full, nothing older", false, Full, QMessageBox::NoButton, itFullInstallation, {stInstall}, 1},
        {"full, older found, Yes", true, Full, QMessageBox::Yes, itFullInstallation, {stInstall}, 1},
        {"full, older found, No", true, Full, QMessageBox::No, itUpgrade, {}, 0},
        {"upgrade", true, Upgrade, QMessageBox::NoButton, itUpgrade, {stUpgrade}, 1},
    };
    for (const auto &c : cases) {
        // Removes what an earlier row left behind. Otherwise the rows without an older
        // installation would depend on their place in the table.
        ZrRegistryStore::deleteTree(ZrRegistryStore::LocalMachine,
                                    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
        if (c.olderInstallation)
            addUpgradableInstallation();
        ZrSettings settings(stInstall);
        // Starts from the value the full version does not use, so choosing it shows as a change.
        settings.setInstallType(itUpgrade);
        ZrInstallTypePage page(true, &settings, wizardTexts(), nullptr, "Install type", QString());
        TypeSignals seen(&page, settings);
        page.showPage();
        // The buttons are told apart by position, full version first, and the texts checked below
        // hold that order.
        auto buttons = page.findChildren<QCommandLinkButton *>();
        ASSERT_EQ(buttons.size(), 2);
        EXPECT_EQ(buttons[0]->text(), "&Full version");
        EXPECT_EQ(buttons[1]->text(), "&Upgrade");
        // Without an older installation there is nothing to upgrade, so the button is disabled and
        // is not the default.
        EXPECT_EQ(buttons[1]->isEnabled(), c.olderInstallation) << c.name;
        EXPECT_EQ(buttons[1]->isDefault(), c.olderInstallation) << c.name;
        // Next is locked because the two buttons themselves move the wizard on.
        EXPECT_EQ(seen.nextEnabled, QList<bool>{false}) << c.name;
        if (c.olderInstallation && c.choice == Full)
            screenshot(page, "InstallType");

        QStringList questions;
        // The flag records the question once even if the handler is called again for a message
        // box. Windows of other kinds are left to the driver and show up in boxes(), which has to
        // stay empty.
        ModalDriver driver({[&, asked = false](QWidget *modal) mutable {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return false;
            if (!asked)
                questions << box->windowTitle() + "|" + box->text();
            asked = true;
            // A row that expects no question still answers Yes, so an unexpected box closes and
            // the test fails on the count below instead of hanging.
            box->button(c.answer == QMessageBox::NoButton ? QMessageBox::Yes : c.answer)->click();
            return true;
        }});
        buttons[c.choice == Full ? 0 : 1]->click();
        EXPECT_TRUE(driver.boxes().isEmpty()) << c.name;
        ASSERT_EQ(questions.size(), c.answer == QMessageBox::NoButton ? 0 : 1) << c.name;
        if (!questions.isEmpty()) {
            EXPECT_TRUE(questions.first().startsWith(settings.applicationName() + " Setup|An older version of Corvella "
                                                                                    "Roradi was found"));
        }
        EXPECT_EQ(int(settings.installType()), c.installType) << c.name;
        EXPECT_EQ(seen.switched, c.switched) << c.name;
        EXPECT_EQ(seen.nextPages, c.nextPages) << c.name;

        // Overwrites the result of the click, so the value read next shows what saveSettings()
        // wrote.
        settings.setInstallType(7);
        EXPECT_TRUE(page.saveSettings());
        // After No the two differ: the click left the settings at itUpgrade, but the page keeps
        // the full version as its choice, and saveSettings() writes that one.
        EXPECT_EQ(int(settings.installType()), c.answer == QMessageBox::No ? itFullInstallation : c.installType)
            << c.name;
    }
}
