/*
 * Opens real message boxes and answers them by a driver, then compares what was on screen and what
 * the call returned. A test first arms answerNextBox() and then calls the function under test,
 * which comes back once the driver has pressed a button. In between, the box's properties are
 * copied to m_seen, since they have to be read while the box is open. Further tests show a box
 * directly to check its position, and compare the composed HTML text without any window.
 */
#include "ZrMessageBox.h"
#include "ZrModalDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>

#include <functional>
#include <memory>

namespace {

// What the "user" saw of the box before pressing a button.
struct Seen
{
    bool shown = false;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString informativeText;
    QString detailedText;
    bool hasCheckBox = false;
    bool checkBoxState = false;
    QRect frame;
};

// Builds a new QApplication for each test. The order of the members matters: QApplication keeps
// referring to argc and argv, so these are declared before it and outlive it, while the driver
// comes after it and is destroyed first.
class ZrMessageBoxTest : public ::testing::Test
{
protected:
    // Answers the next modal box: records it, then lets the action run (both once) and presses
    // the button.
    void answerNextBox(QMessageBox::StandardButton button,
                       std::function<void(QMessageBox *)> action = {})
    {
        // Held by a shared pointer because std::function may copy the lambda, and all copies have
        // to see the same flag.
        auto recorded = std::make_shared<bool>(false);
        // Removes the old driver first. The assignment alone would build the new one while the old
        // one still exists.
        m_driver.reset();
        m_driver = std::make_unique<ZrTest::ModalDriver>(QList<ZrTest::ModalDriver::Step> {ZrTest::ModalDriver::Step(
            [this, button, action, recorded](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                // False reports that this window isn't the expected box. Nothing has been recorded
                // or pressed at that point.
                if (!box || !box->button(button))
                    return false;
                if (!*recorded) {
                    *recorded = true;
                    // Recording comes before the action, so m_seen holds the check box as the
                    // function set it up, not as the action left it.
                    record(box);
                    if (action)
                        action(box);
                }
                box->button(button)->click();
                return true;
            },
            QStringLiteral("the message box"))});
    }

    Seen m_seen;
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
    std::unique_ptr<ZrTest::ModalDriver> m_driver;

private:
    void record(QMessageBox *box)
    {
        m_seen.shown = true;
        m_seen.title = box->windowTitle();
        m_seen.icon = box->icon();
        m_seen.informativeText = box->informativeText();
        m_seen.detailedText = box->detailedText();
        m_seen.hasCheckBox = box->checkBox() != nullptr;
        // Without a check box the state counts as false, so hasCheckBox has to be read along with
        // it.
        m_seen.checkBoxState = box->checkBox() && box->checkBox()->isChecked();
        m_seen.frame = box->frameGeometry();
    }
};

} // namespace

// Runs each function with a button to press and expects that button back. Two cases have no title
// of their own, an empty one and ZrShowMessageBox(), and must show the application name instead.
TEST_F(ZrMessageBoxTest, FreeFunctionsSetIconTitleAndReturnPressedButton)
{
    QApplication::setApplicationName("Corvella Test");
    using Run = std::function<int()>;
    struct Case
    {
        const char *name;
        Run run;
        QMessageBox::StandardButton press;
        QMessageBox::Icon icon;
        QString title;
    } cases[] = {
        {"critical", [] { return ZrCritical(nullptr, "Failure", "text"); }, QMessageBox::Ok,
         QMessageBox::Critical, "Failure"},
        {"information", [] { return ZrInformation(nullptr, "Info", "text", Zr::Ok | Zr::Cancel); },
         QMessageBox::Cancel, QMessageBox::Information, "Info"},
        {"question", [] { return ZrQuestion(nullptr, "Q", "text"); }, QMessageBox::No,
         QMessageBox::Question, "Q"},
        {"warning with empty title",
         [] { return ZrWarning(nullptr, QString(), "text", Zr::Retry | Zr::Abort, Zr::Retry); },
         QMessageBox::Abort, QMessageBox::Warning, "Corvella Test"},
        {"show message box",
         [] {
             return ZrShowMessageBox(nullptr, "text", Zr::Yes | Zr::No, Zr::No,
                                     QMessageBox::Warning);
         },
         QMessageBox::Yes, QMessageBox::Warning, "Corvella Test"},
    };
    for (const Case &c : cases) {
        // Clears what the previous case left, so that a box which never appears can't pass with
        // old values.
        m_seen = Seen();
        answerNextBox(c.press);
        EXPECT_EQ(c.run(), c.press) << c.name;
        EXPECT_TRUE(m_seen.shown) << c.name;
        EXPECT_EQ(m_seen.icon, c.icon) << c.name;
        EXPECT_EQ(m_seen.title, c.title) << c.name;
    }
    QApplication::setApplicationName(QString()); // back to the program's name
}

TEST_F(ZrMessageBoxTest, CheckBoxStateIsShownAndWrittenBack)
{
    // The state goes in and out by reference. It starts as true, the box shows it ticked, the
    // action clears it, and false comes back. The second call starts from that false and ends with
    // true.
    bool state = true;
    answerNextBox(QMessageBox::Yes, [](QMessageBox *box) { box->checkBox()->setChecked(false); });
    EXPECT_EQ(ZrQuestion(nullptr, "T", "text", "more", "details", "Don't ask again", state),
              QMessageBox::Yes);
    EXPECT_TRUE(m_seen.hasCheckBox);
    EXPECT_TRUE(m_seen.checkBoxState);
    EXPECT_EQ(m_seen.informativeText, "more");
    EXPECT_EQ(m_seen.detailedText, "details");
    EXPECT_FALSE(state);

    answerNextBox(QMessageBox::Ok, [](QMessageBox *box) { box->checkBox()->setChecked(true); });
    ZrWarning(nullptr, "T", "text", QString(), QString(), "Remember", state);
    EXPECT_TRUE(state);
}

TEST_F(ZrMessageBoxTest, EmptyCheckBoxTextShowsNoCheckBoxAndKeepsState)
{
    // Both start values are tried because a function that always wrote the same value would pass
    // with one of them.
    for (bool initial : {false, true}) {
        bool state = initial;
        answerNextBox(QMessageBox::No);
        ZrQuestion(nullptr, "T", "text", QString(), QString(), QString(), state);
        EXPECT_FALSE(m_seen.hasCheckBox);
        EXPECT_EQ(state, initial);
    }
}

TEST_F(ZrMessageBoxTest, BoxOfEmbeddedWidgetIsCentredOnItsTopLevelWindow)
{
    QWidget topLevel;
    topLevel.setGeometry(200, 150, 1000, 700);
    auto *embedded = new QWidget(&topLevel);
    // The widget's centre lies at about (60, 40) in a window whose centre is at about (500, 350).
    // A box centred on the widget would be some 750 pixels off by the measure below, far beyond
    // the 2 allowed.
    embedded->setGeometry(0, 0, 120, 80);
    topLevel.show();

    answerNextBox(QMessageBox::Ok);
    ZrInformation(embedded, "T", "text");
    const QPoint offset = m_seen.frame.center() - topLevel.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST_F(ZrMessageBoxTest, OnlyTheFirstShowCentresTheBox)
{
    QWidget parent;
    parent.setGeometry(100, 100, 800, 600);
    parent.show();
    ZrMessageBox box(&parent);
    box.setText("text");
    box.show();
    // Lets the pending show and move events take effect before the position is read.
    QApplication::processEvents();
    const QPoint first = box.frameGeometry().center();
    EXPECT_LE((first - parent.frameGeometry().center()).manhattanLength(), 2);

    box.hide();
    // Moves the hidden box as a user might have done. The second show must keep this place and not
    // centre the box again.
    box.move(10, 10);
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.frameGeometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(box.windowTitle(), QApplication::applicationName());
}

// Each known kind puts its own verb into the question. The values 6 and -1 lie outside the kinds
// listed and give no question, yet a warning is still added, as the last case shows with "w".
TEST(ZrMessageBoxText, BuildDefaultTextComposesHtml)
{
    struct Case
    {
        ZrDefaultMessageText kind;
        QString warning;
        QString expected;
    } cases[] = {
        {ZrDefaultMessageTextRemove, "", "<html>Do you really want to remove file.txt?"},
        {ZrDefaultMessageTextDelete, "Cannot be undone",
         "<html>Do you really want to delete file.txt?<br/><br/><font color=\"#FF0000\">Cannot be "
         "undone</font></html>"},
        {ZrDefaultMessageTextCopy, "", "<html>Do you really want to copy file.txt?"},
        {ZrDefaultMessageTextMove, "", "<html>Do you really want to move file.txt?"},
        {ZrDefaultMessageTextCut, "", "<html>Do you really want to cut file.txt?"},
        {ZrDefaultMessageTextLink, "", "<html>Do you really want to link file.txt?"},
        {static_cast<ZrDefaultMessageText>(6), "", "<html>"},
        {static_cast<ZrDefaultMessageText>(-1), "w",
         "<html><br/><br/><font color=\"#FF0000\">w</font></html>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuildDefaultText(c.kind, "file.txt", c.warning), c.expected) << int(c.kind);
}
