/*
 * Tests the wizard page on which the user chooses between removing only the program and removing
 * everything. The page talks to the wizard through ZrSettings: it emits changeNextEnable while
 * being shown and sNextPage after a choice, and saveSettings stores the install type. The tests
 * click the real buttons, let a ModalDriver answer the confirmation box, and read the settings
 * afterwards.
 */
#include "ZrDChooseType.h"

#include "../Wizard/ZrPageTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include <QCommandLinkButton>
#include <QMessageBox>

using namespace ZrPageTest;
using Setup::ZrSettings;
using ZrTest::ModalDriver;

namespace {

class ZrDChooseTypeTest : public PageTest
{
};

} // namespace

TEST_F(ZrDChooseTypeTest, ShowsTwoButtonsAndDisablesNext)
{
    ZrSettings settings(stUninstall);
    ZrDChooseType page(true, &settings, wizardTexts(), nullptr, "Uninstall", QString());
    QList<bool> nextEnabled;
    // Connected before showPage, because the signal is emitted while the page is being shown.
    QObject::connect(&settings, &ZrSettings::changeNextEnable, &page, [&](bool on) { nextEnabled << on; });
    page.showPage();
    EXPECT_EQ(nextEnabled, QList<bool>{false});

    const auto buttons = page.findChildren<QCommandLinkButton *>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), "Remove only program data");
    EXPECT_EQ(buttons[0]->description(), "Remove only the program. Databse and user data will be ignored.");
    EXPECT_EQ(buttons[1]->text(), "Remove program and user data");
    EXPECT_EQ(buttons[1]->description(), "Remove database, program and user data from your system.");
    EXPECT_FALSE(buttons[0]->icon().isNull());
    screenshot(page, "UninstallType");
}

// Each row is a sequence of clicks on one page; the install type is read after every click.
TEST_F(ZrDChooseTypeTest, ButtonsSetTheInstallTypeAndMoveOn)
{
    enum Button { ProgramOnly, All };
    // The clicks of a row share one page, so nextPages adds up: All with Yes gives 1, and
    // ProgramOnly after it gives 2. All with No after a Yes leaves both the count at 1 and the
    // type at 0.
    struct Click
    {
        Button button;
        QMessageBox::StandardButton answer; // to the confirmation of "All"
        int installType;                    // in the wizard state after saveSettings
        int nextPages;                      // counted from the page's creation
    };
    const struct
    {
        const char *name;
        QList<Click> clicks;
    } cases[] = {
        {"program only", {{ProgramOnly, QMessageBox::NoButton, 1, 1}}},
        {"all, Yes", {{All, QMessageBox::Yes, 0, 1}}},
        {"all, No keeps the default", {{All, QMessageBox::No, 1, 0}}},
        {"all, then back and program only", {{All, QMessageBox::Yes, 0, 1}, {ProgramOnly, QMessageBox::NoButton, 1, 2}}},
        {"all Yes, then all No keeps everything", {{All, QMessageBox::Yes, 0, 1}, {All, QMessageBox::No, 0, 1}}},
    };
    for (const auto &c : cases) {
        ZrSettings settings(stUninstall);
        settings.setApplicationName("Corvella Roradi");
        ZrDChooseType page(true, &settings, wizardTexts(), nullptr, "Uninstall", QString());
        int nextPages = 0;
        QObject::connect(&settings, &ZrSettings::sNextPage, &page, [&] { ++nextPages; });
        page.showPage();
        const auto buttons = page.findChildren<QCommandLinkButton *>();
        ASSERT_EQ(buttons.size(), 2);
        for (const Click &click : c.clicks) {
            QStringList questions;
            // The driver must exist before the click, since the click opens a modal box and
            // returns only after it was answered. The asked flag records a box once even if the
            // step is offered the same box again.
            ModalDriver driver({[&, asked = false](QWidget *modal) mutable {
                auto *box = qobject_cast<QMessageBox *>(modal);
                if (!box)
                    return false;
                if (!asked) {
                    asked = true;
                    questions << box->windowTitle() + "|" + box->text();
                    EXPECT_EQ(box->icon(), QMessageBox::Critical);
                    EXPECT_EQ(box->defaultButton(), nullptr);
                }
                box->button(click.answer)->click();
                return true;
            }});
            // The buttons are told apart by their position among the page's children, which the
            // first test ties to their texts.
            buttons[click.button == ProgramOnly ? 0 : 1]->click();
            if (click.button == All) {
                EXPECT_EQ(questions,
                          QStringList{"Corvella Roradi Setup|You loose all your settings, databases and symbols!!!\r\n"
                                      "Are you sure you want to uninstall Corvella Roradi complete?"})
                    << c.name;
            } else {
                EXPECT_TRUE(questions.isEmpty()) << c.name;
            }
            EXPECT_EQ(nextPages, click.nextPages) << c.name;
            // 7 is neither of the expected types, so a correct value afterwards can only have been
            // written by saveSettings and is not left over from an earlier click.
            settings.setInstallType(7);
            EXPECT_TRUE(page.saveSettings());
            EXPECT_EQ(int(settings.installType()), click.installType) << c.name;
        }
    }
}
