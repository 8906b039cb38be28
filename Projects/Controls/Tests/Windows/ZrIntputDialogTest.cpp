#include "ZrControlsTestSupport.h"
#include "ZrIntputDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using ZrIntputDialogTest = ZrWidgetTest;

ZrIntputDialog *activeInputDialog()
{
    return qobject_cast<ZrIntputDialog *>(QApplication::activeModalWidget());
}

} // namespace

TEST_F(ZrIntputDialogTest, GetTextReturnsTheTextWhenAcceptedAndEmptyWhenRejected)
{
    QTimer::singleShot(0, [] {
        ZrIntputDialog *dialog = activeInputDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Rename");
        EXPECT_EQ(dialog->getLabel(), "New name:");
        EXPECT_EQ(dialog->getText(), "old");
        dialog->lineEdit()->clear();
        QTest::keyClicks(dialog->lineEdit(), "report.txt");
        grab(*dialog, "InputDialog");
        dialog->okButton()->click();
    });
    EXPECT_EQ(ZrIntputDialog::GetText(nullptr, "Rename", "New name:", "old"), "report.txt");

    QTimer::singleShot(0, [] { activeInputDialog()->reject(); });
    EXPECT_EQ(ZrIntputDialog::GetText(nullptr, "Rename", "New name:", "old"), QString());
}

TEST_F(ZrIntputDialogTest, OkIsEnabledOnlyWhileTheValidateFunctionAccepts)
{
    QTimer::singleShot(0, [] {
        ZrIntputDialog *dialog = activeInputDialog();
        ASSERT_NE(dialog, nullptr);
        QPushButton *ok = dialog->okButton();
        EXPECT_FALSE(ok->isEnabled());
        // Typing is never blocked.
        QTest::keyClicks(dialog->lineEdit(), "a");
        EXPECT_EQ(dialog->getText(), "a");
        EXPECT_TRUE(ok->isEnabled());
        QTest::keyClick(dialog->lineEdit(), Qt::Key_Backspace);
        EXPECT_FALSE(ok->isEnabled());
        ok->click();
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClicks(dialog->lineEdit(), "name");
        ok->click();
    });
    EXPECT_EQ(ZrIntputDialog::GetText(nullptr, "File", "Name:", QString(), ZrIntputDialog::VALIDATE_FILE_NAME_FUNCTION),
              "name");

    ZrIntputDialog dialog;
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.setValidateTextFunction([](QString &text, int &) {
        return text.startsWith('x') ? QValidator::Acceptable : QValidator::Intermediate;
    });
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.setText("xy");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.setValidateTextFunction({});
    dialog.setText("");
    EXPECT_TRUE(dialog.okButton()->isEnabled());

    EXPECT_EQ(dialog.getInputMode(), ZrIntputDialog::ZrInputMode(0));
    EXPECT_FALSE(dialog.setInputMode(ZrIntputDialog::ZrInputMode(0)));
    EXPECT_TRUE(dialog.setInputMode(ZrIntputDialog::ZrInputMode(1)));
    dialog.setComboBoxText("ignored");
    EXPECT_EQ(dialog.getComboBoxText(), QString());
}
