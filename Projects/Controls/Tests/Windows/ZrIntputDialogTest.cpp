/*
 * Tests the text input dialog, mostly through its blocking GetText call. Since that call returns
 * only when the dialog closes, a modal driver is set up beforehand and answers from inside it: it
 * types, checks the buttons, and accepts or rejects. The later checks use a dialog that is never
 * shown.
 */
#include "ZrControlsTestSupport.h"
#include "ZrIntputDialog.h"
#include "ZrModalDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using ZrIntputDialogTest = ZrWidgetTest;

// A step on the input dialog; one-time checks go behind a guard of the answer's own.
ZrTest::ModalDriver::Step onInputDialog(std::function<void(ZrIntputDialog &)> answer)
{
    return ZrTest::ModalDriver::Step(
        [answer](QWidget *modal) {
            // A different modal widget is left untouched and reported as false.
            auto *dialog = qobject_cast<ZrIntputDialog *>(modal);
            if (!dialog)
                return false;
            answer(*dialog);
            return true;
        },
        QStringLiteral("the input dialog"));
}

} // namespace

TEST_F(ZrIntputDialogTest, GetTextReturnsTheTextWhenAcceptedAndEmptyWhenRejected)
{
    bool checked = false;
    {
        // The block ends this driver before the second one is created below.
        ZrTest::ModalDriver driver({onInputDialog([&checked](ZrIntputDialog &dialog) {
            const bool first = !checked;
            checked = true;
            if (first) {
                EXPECT_EQ(dialog.windowTitle(), "Rename");
                EXPECT_EQ(dialog.getLabel(), "New name:");
                EXPECT_EQ(dialog.getText(), "old");
            }
            // Clearing first makes the step repeatable: a further run ends with "report.txt"
            // again, not with the name typed twice.
            dialog.lineEdit()->clear();
            QTest::keyClicks(dialog.lineEdit(), "report.txt");
            if (first)
                grab(dialog, "InputDialog");
            dialog.okButton()->click();
        })});
        EXPECT_EQ(ZrIntputDialog::GetText(nullptr, "Rename", "New name:", "old"), "report.txt");
    }

    ZrTest::ModalDriver driver({onInputDialog([](ZrIntputDialog &dialog) { dialog.reject(); })});
    // Rejecting gives an empty text, not the initial "old".
    EXPECT_EQ(ZrIntputDialog::GetText(nullptr, "Rename", "New name:", "old"), QString());
}

TEST_F(ZrIntputDialogTest, OkIsEnabledOnlyWhileTheValidateFunctionAccepts)
{
    {
        bool checked = false;
        ZrTest::ModalDriver driver({onInputDialog([&checked](ZrIntputDialog &dialog) {
            QPushButton *ok = dialog.okButton();
            if (!checked) {
                checked = true;
                // The initial text is empty, which the file name check does not accept.
                EXPECT_FALSE(ok->isEnabled());
                // Typing is never blocked.
                QTest::keyClicks(dialog.lineEdit(), "a");
                EXPECT_EQ(dialog.getText(), "a");
                EXPECT_TRUE(ok->isEnabled());
                QTest::keyClick(dialog.lineEdit(), Qt::Key_Backspace);
                EXPECT_FALSE(ok->isEnabled());
                // A click on a disabled button does nothing, so the dialog must still be open.
                ok->click();
                EXPECT_TRUE(dialog.isVisible());
            }
            dialog.lineEdit()->clear();
            QTest::keyClicks(dialog.lineEdit(), "name");
            ok->click();
        })});
        EXPECT_EQ(ZrIntputDialog::GetText(nullptr, "File", "Name:", QString(), ZrIntputDialog::VALIDATE_FILE_NAME_FUNCTION),
                  "name");
    }

    ZrIntputDialog dialog;
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    // The function is applied at once to the present text. That text is empty, so the answer is
    // Intermediate, which is not enough to enable OK.
    dialog.setValidateTextFunction([](QString &text, int &) {
        return text.startsWith('x') ? QValidator::Acceptable : QValidator::Intermediate;
    });
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.setText("xy");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    // Without a function any text is accepted, even an empty one.
    dialog.setValidateTextFunction({});
    dialog.setText("");
    EXPECT_TRUE(dialog.okButton()->isEnabled());

    EXPECT_EQ(dialog.getInputMode(), ZrIntputDialog::ZrInputMode(0));
    // The return value tells whether the mode changed: setting the present mode gives false,
    // another one true.
    EXPECT_FALSE(dialog.setInputMode(ZrIntputDialog::ZrInputMode(0)));
    EXPECT_TRUE(dialog.setInputMode(ZrIntputDialog::ZrInputMode(1)));
    dialog.setComboBoxText("ignored");
    EXPECT_EQ(dialog.getComboBoxText(), QString());
}
