/*
 * Tests that a ModalDriver answers modal windows while exec() blocks the test. Each test sets up
 * the driver first and then calls exec(), since nothing after exec() runs until the window closes.
 * The local Dialog records its clicks and lets a test refuse them through onClick, which imitates
 * lost clicks, nested windows and windows that never close. The results of exec(), the recorded
 * clicks and the driver's own records are then compared.
 */
#include "ZrModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Creates the one QApplication on the first call and returns it afterwards. QApplication keeps
// references to argc and argv, so both are static and outlive it.
QApplication *application()
{
    static int argc = 1;
    static char name[] = "ZrTestSupportTests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return app;
}

// A dialog with the given buttons; "OK" accepts and the rest reject unless told otherwise.
class Dialog : public QDialog
{
public:
    explicit Dialog(const QString &title, const QStringList &buttons = {QStringLiteral("OK")})
    {
        setWindowTitle(title);
        auto *layout = new QVBoxLayout(this);
        for (const QString &text : buttons) {
            auto *button = new QPushButton(text, this);
            layout->addWidget(button);
            connect(button, &QPushButton::clicked, this, [this, text] {
                // Recorded before onClick is asked, so the handler already sees the current click
                // counted in clicks.
                clicks << text;
                if (onClick && !onClick(text))
                    return;
                // Compares without the mnemonic mark, so "&OK" accepts just as "OK" does. The
                // captured text is const in this lambda, hence the copy.
                QString(text).remove(QLatin1Char('&')) == QStringLiteral("OK") ? accept() : reject();
            });
        }
    }
    QStringList clicks;
    // Answers whether the click closes the dialog.
    std::function<bool(const QString &)> onClick;
};

} // namespace

TEST(ZrModalDriver, AnswersInOrderThenWithOkAndKeepsWhatEachWindowSaid)
{
    application();
    // One answer for three windows: "No" goes to the question, and the other two have to be closed
    // by the driver's fallback.
    ZrTest::ModalDriver driver("", {QStringLiteral("No")});
    QMessageBox question(QMessageBox::Question, QStringLiteral("Ask"), QStringLiteral("Really?"),
                         QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.exec(), QMessageBox::No);
    // "Cancel" comes first and OK carries a mnemonic, so Accepted shows that the fallback neither
    // takes the first button nor trips over the "&".
    Dialog notice(QStringLiteral("Notice"), {QStringLiteral("Cancel"), QStringLiteral("&OK")});
    EXPECT_EQ(notice.exec(), QDialog::Accepted);
    QMessageBox warning(QMessageBox::Warning, QStringLiteral("Careful"), QStringLiteral("Mind the step"),
                        QMessageBox::Retry | QMessageBox::Abort);
    // This box has no OK button, which leaves the default button as the expected answer.
    warning.setDefaultButton(QMessageBox::Retry);
    EXPECT_EQ(warning.exec(), QMessageBox::Retry);

    ASSERT_EQ(driver.notices.size(), 3);
    EXPECT_EQ(driver.notices[0].caption, QStringLiteral("Ask"));
    EXPECT_EQ(driver.notices[0].description, QStringLiteral("Really?"));
    EXPECT_EQ(driver.notices[1].caption, QStringLiteral("Notice"));
    // The boxes no step answered: only the warning, answered with its default button.
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_EQ(driver.boxes()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(driver.boxes()[0].text, QStringLiteral("Mind the step"));
    EXPECT_TRUE(driver.allStepsDone());
    EXPECT_FALSE(driver.timedOut());
}

TEST(ZrModalDriver, AnAnswerThatDidNotCloseTheWindowIsGivenAgain)
{
    application();
    // The first click is lost, as a click that comes before the window is ready.
    Dialog dialog(QStringLiteral("Slow"));
    // False for the first click, when clicks holds one entry, and true for the second, when it
    // holds two; only then does the dialog accept.
    dialog.onClick = [&dialog](const QString &) { return dialog.clicks.size() > 1; };
    int calls = 0;
    // Wraps the ready-made step to count how often the driver asks it. Two calls for one window
    // show that the same step was repeated rather than used up by the lost click.
    ZrTest::ModalDriver driver({[&calls](QWidget *modal) {
        ++calls;
        return ZrTest::clickButton(QStringLiteral("OK")).answer(modal);
    }});
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.clicks, QStringList({QStringLiteral("OK"), QStringLiteral("OK")}));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(driver.allStepsDone());
}

TEST(ZrModalDriver, AWindowOpenedByAnAnswerIsAnsweredByTheNextStep)
{
    application();
    Dialog outer(QStringLiteral("Outer"), {QStringLiteral("Save")});
    Dialog inner(QStringLiteral("Inner"));
    // Neither Rejected (0) nor Accepted (1), so an inner window that never ran would show.
    int innerResult = -1;
    // Clicking "Save" runs the next window's event loop inside the click.
    outer.onClick = [&](const QString &) {
        // The click on "Save" has not returned while the inner window is open, so the driver must
        // move to its second step in the middle of the first.
        innerResult = inner.exec();
        return true;
    };
    ZrTest::ModalDriver driver({ZrTest::clickButton(QStringLiteral("Save")), ZrTest::clickButton(QStringLiteral("OK"))});
    // "Save" is not "OK", so the outer dialog closes through reject() although its step succeeded.
    EXPECT_EQ(outer.exec(), QDialog::Rejected);
    EXPECT_EQ(innerResult, QDialog::Accepted);
    // A single entry shows that "Save" was not clicked again while its own click was still
    // running.
    EXPECT_EQ(outer.clicks, QStringList({QStringLiteral("Save")}));
    EXPECT_TRUE(driver.allStepsDone());
}

TEST(ZrModalDriver, AWindowLeftOpenFailsTheTestAtTheDeadlineAndIsClosed)
{
    application();
    struct Case {
        const char *name;
        QStringList buttons; // of the window that comes up
        QList<ZrTest::ModalDriver::Step> steps;
        const char *expected; // what the failure says the driver waited for
    };
    const Case cases[] = {
        // Nothing the fallback could click, and no step.
        {"no step", {QStringLiteral("Maybe")}, {}, "a step that answers it"},
        // A step that never takes the window: it waits for another one.
        {"other window", {QStringLiteral("OK")},
         {ZrTest::ModalDriver::Step([](QWidget *) { return false; }, QStringLiteral("the save dialog"))},
         "the save dialog"},
        // A step that answers, but the window stays.
        {"answer ignored", {QStringLiteral("OK")}, {ZrTest::clickButton(QStringLiteral("OK"))},
         "a window with the button \"OK\""},
    };
    for (const Case &c : cases) {
        Dialog dialog(QStringLiteral("Stuck"), c.buttons);
        // Refuses each click, so a button can't close the dialog and exec() returns only if the
        // driver closes it.
        dialog.onClick = [](const QString &) { return false; };
        ::testing::TestPartResultArray failures;
        int result = -1;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            // Declared after the reporter and so destroyed before it: failures raised up to the
            // driver's end land in the array instead of failing this test.
            ZrTest::ModalDriver driver(c.steps, 300);
            result = dialog.exec();
            // Still intercepted here: if this check failed, it would show in the count or the
            // message text tested below.
            EXPECT_TRUE(driver.timedOut());
        }
        // Outside the block the normal reporter is back, so these checks fail the test itself. The
        // case name tells which row failed.
        EXPECT_EQ(result, QDialog::Rejected) << c.name;
        ASSERT_EQ(failures.size(), 1) << c.name;
        const std::string message = failures.GetTestPartResult(0).message();
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find("Dialog \"Stuck\""), std::string::npos) << c.name << ": " << message;
    }
}
