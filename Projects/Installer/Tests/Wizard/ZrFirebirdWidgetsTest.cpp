/*
 * Tests the Firebird port and password widgets, partly against real listening sockets and partly
 * with states set by hand. A port field answers late: an edit starts a pause, then the check runs,
 * and finishedCheckPort announces the result, so tests of real checks wait for that signal before
 * they read the state. The port widget compares its two fields with each other, and the config
 * widget's validate() combines their states with the password rows and reports failures in message
 * boxes. A ModalDriver has to exist before validate() is called, because those boxes are modal.
 */
#include "ZrFirebirdConfigWidget.h"
#include "ZrFirebirdPortWidget.h"
#include "ZrLineEdit.h"
#include "ZrPasswordWidget.h"
#include "ZrStockIcon.h"
#include "ZrTcpPortCheckerWidget.h"
#include "ZrWizardTestSupport.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using ZrTest::ModalDriver;

namespace {

class ZrFirebirdWidgetsTest : public ::testing::Test
{
protected:
    // Qt widgets cannot be built before the application object exists, so it is requested ahead of
    // each test.
    void SetUp() override { ZrToolsTest::application(); }

    // Waits for the field's next result and returns its state.
    static ZrPortAvailable waitForCheck(ZrTcpPortCheckerWidget &field)
    {
        // The spy counts only results sent after this point. Call this right after the edit,
        // before events run again, or a result already sent is missed and the wait ends after
        // 10000 ms. The state is returned even then, with the failure recorded.
        QSignalSpy done(&field, &ZrTcpPortCheckerWidget::finishedCheckPort);
        EXPECT_TRUE(done.wait(10000));
        return field.state();
    }

    // Finds the state icon without knowing its label: the first label with a pixmap wins. An image
    // is returned because images can be compared by content, which pixmaps do not offer.
    static QImage stateIcon(const ZrTcpPortCheckerWidget &field)
    {
        for (const QLabel *label : field.findChildren<QLabel *>()) {
            if (!label->pixmap(Qt::ReturnByValue).isNull())
                return label->pixmap(Qt::ReturnByValue).toImage();
        }
        // A null image equals no real icon, so a missing icon fails the comparison in the caller.
        return {};
    }
};

} // namespace

TEST_F(ZrFirebirdWidgetsTest, HeldPortTurnsTheFieldRedAfterThePause)
{
    QTcpServer held;
    // Port 0 lets the system choose a free port, so the test does not depend on a fixed number.
    // While this server listens, the port is taken.
    ASSERT_TRUE(held.listen(QHostAddress::Any, 0));
    const int port = held.serverPort();

    ZrTcpPortCheckerWidget field;
    // A new field counts as reserved until a check has said otherwise.
    EXPECT_EQ(field.state(), portReserved);
    field.setPort(port, false);
    // Nothing is checked before the edit has been still for the pause.
    QTest::qWait(200);
    // A check under way would show as portCheckRunning. One already finished would make the wait
    // below time out, so the two lines together prove that the pause is longer than 200 ms.
    EXPECT_EQ(field.state(), portReserved);
    EXPECT_EQ(waitForCheck(field), portReserved);
    EXPECT_EQ(stateIcon(field), ZrStockIcon::bullet_red(16).pixmap(16, 16).toImage());

    held.close();
    // A line edit reports no change when it is given the text it already holds. The detour over a
    // trailing space makes the second call a real edit, which starts a new check of the released
    // port.
    field.portEdit()->setText(QString::number(port) + QStringLiteral(" "));
    field.portEdit()->setText(QString::number(port));
    EXPECT_EQ(waitForCheck(field), portAvailable);
    EXPECT_EQ(stateIcon(field), ZrStockIcon::action_ok(16).pixmap(16, 16).toImage());
    EXPECT_EQ(field.port(false), port);

    // Not a number: reserved without a check, and the port reads 0.
    field.portEdit()->setText(QStringLiteral("30a1"));
    EXPECT_EQ(waitForCheck(field), portReserved);
    EXPECT_EQ(field.port(false), 0);
    // Numbers that are no port are not tried as some other port.
    for (int number : {port + 65536, 0, port - 65536}) {
        field.portEdit()->setText(QString::number(number));
        EXPECT_EQ(waitForCheck(field), portReserved) << number;
    }
}

TEST_F(ZrFirebirdWidgetsTest, TheFieldsOwnPortCountsAsFree)
{
    // Plays the part of a service that already runs on the field's own port.
    QTcpServer held;
    ASSERT_TRUE(held.listen(QHostAddress::Any, 0));
    const int port = held.serverPort();

    ZrTcpPortCheckerWidget field;
    // The flag true marks the port as the field's own; it also fills the edit, which is still
    // empty here. The check then reports the port as available although it is taken.
    field.setPort(port, true);
    EXPECT_EQ(field.portEdit()->text(), QString::number(port));
    EXPECT_EQ(field.port(true), port);
    EXPECT_EQ(waitForCheck(field), portAvailable);

    // A later own port leaves a typed one in the edit, which is then no longer free.
    field.setPort(port + 1, true);
    EXPECT_EQ(field.portEdit()->text(), QString::number(port));
    // Clearing first makes the same number count as a new edit. The own port is now port + 1, so
    // the typed one is judged like any other and found taken.
    field.portEdit()->clear();
    field.portEdit()->setText(QString::number(port));
    EXPECT_EQ(waitForCheck(field), portReserved);
}

TEST_F(ZrFirebirdWidgetsTest, EqualPortsMarkOneFieldReserved)
{
    struct Case
    {
        // The own port is what the field was given as its own, the typed port is what stands in
        // its edit when the two are compared.
        int ownPort, typedPort, ownEvent, typedEvent;
        ZrPortAvailable port, event;
    };
    const Case cases[] = {
        // The event field's own port typed into the port field: the port field gives way.
        {3051, 3081, 3081, 3081, portReserved, portAvailable},
        // Otherwise the event field does.
        {3051, 3051, 3081, 3051, portAvailable, portReserved},
        {-1, 3060, -1, 3060, portAvailable, portReserved},
        {3051, 3051, 3051, 3051, portAvailable, portReserved},
        // Different ports: the states stay as they were.
        {3051, 3051, 3081, 3081, portCheckRunning, portCheckRunning},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ownPort << "/" << c.typedPort << " " << c.ownEvent << "/" << c.typedEvent);
        ZrFirebirdPortWidget ports;
        ports.setPortCheckDelayed(false);
        // The own ports go in first because they also fill an empty edit; the typed ports then
        // replace that text. In the first row the edits go from 3051 and 3081 to 3081 and 3081.
        // The shared number is the event field's own and not the port field's, so the port field
        // is marked reserved.
        ports.portField()->setPort(c.ownPort, true);
        ports.eventPortField()->setPort(c.ownEvent, true);
        ports.portField()->setPort(c.typedPort, false);
        ports.eventPortField()->setPort(c.typedEvent, false);
        // Set last and to a value that no row with equal ports expects. Such rows thus prove that
        // both states were written, and the row with different ports that neither was.
        ports.portField()->setPortState(portCheckRunning);
        ports.eventPortField()->setPortState(portCheckRunning);
        // Calling by name works for a slot whatever its access. The assertion catches a slot that
        // was renamed or removed.
        ASSERT_TRUE(QMetaObject::invokeMethod(&ports, "validatePorts"));
        EXPECT_EQ(ports.portState(), c.port);
        EXPECT_EQ(ports.eventPortState(), c.event);
    }
}

TEST_F(ZrFirebirdWidgetsTest, TheSameFreePortInBothFieldsEndsWithTheEventFieldRed)
{
    QTcpServer probe;
    // Borrows a free port number from the system and releases it at once, so both fields find it
    // free when they check it.
    ASSERT_TRUE(probe.listen(QHostAddress::Any, 0));
    const int port = probe.serverPort();
    probe.close();

    ZrFirebirdPortWidget ports;
    // Both spies are in place before the first edit. The second result can arrive while the test
    // waits for the first, hence the look at count() before each wait.
    QSignalSpy portDone(ports.portField(), &ZrTcpPortCheckerWidget::finishedCheckPort);
    QSignalSpy eventDone(ports.eventPortField(), &ZrTcpPortCheckerWidget::finishedCheckPort);
    ports.portField()->setPort(port, false);
    ports.eventPortField()->setPort(port, false);
    ASSERT_TRUE(portDone.count() > 0 || portDone.wait(10000));
    ASSERT_TRUE(eventDone.count() > 0 || eventDone.wait(10000));
    // Each field alone would find the port free. The reserved state comes from comparing the two.
    EXPECT_EQ(ports.portState(), portAvailable);
    EXPECT_EQ(ports.eventPortState(), portReserved);
}

// The checks run in a fixed order: port, event port, old password, new password. The first row
// fails in several of them and still expects one box. The new password is the exception: being
// empty and differing from its repetition are reported one after the other.
TEST_F(ZrFirebirdWidgetsTest, ValidationShowsTheFirstFailureOnly)
{
    // The umlaut takes two bytes in UTF-8, C3 and A4. Read as Latin-1 they become two characters,
    // so the 8 typed characters match a stored text of 9.
    const QString pass = QStringLiteral("p\u00e4ssword");
    struct Case
    {
        const char *name;
        int mode;
        ZrPortAvailable port, event;
        // The first is the stored old password; the other three are what the user types into rows
        // 1, 2 and 3.
        QString expectedOld, old, fresh, again;
        // With showMessages off, validate() must reach its verdict without opening a box.
        bool allowEmpty, showMessages, result;
        QStringList boxes;
    };
    const Case cases[] = {
        {"reserved port", 0, portReserved, portCheckRunning, {}, {}, "a", "b", false, true, false,
         {"The port '3051' is reserved! Please choose another port."}},
        {"event port in process", 0, portAvailable, portCheckRunning, {}, {}, "a", "b", false, true, false,
         {"The validity of port '3081' is in process! Please choose another port."}},
        {"reserved event port", 0, portAvailable, portReserved, {}, {}, "a", "a", false, true, false,
         {"The port '3081' is reserved! Please choose another port."}},
        {"wrong old password hides the rest", 1, portAvailable, portAvailable, "secret", "wrong", "a", "b", false, true,
         false, {"The old password is incorrect! Please correct your input."}},
        {"empty allowed", 0, portAvailable, portAvailable, {}, {}, {}, {}, true, true, true, {}},
        {"empty and different", 0, portAvailable, portAvailable, {}, {}, {}, "x", false, true, false,
         {"The new password could not be empty! Please enter a new password.",
          "The passwords are not identical! Please correct your input."}},
        {"empty not allowed", 0, portAvailable, portAvailable, {}, {}, {}, {}, false, true, false,
         {"The new password could not be empty! Please enter a new password."}},
        {"set", 0, portAvailable, portAvailable, {}, {}, "n", "n", false, true, true, {}},
        // The stored old password is the Latin-1 reading of the typed one's UTF-8 bytes.
        {"non-ASCII old password", 1, portAvailable, portAvailable, QString::fromLatin1(pass.toUtf8()), pass, "n", "n",
         false, true, true, {}},
        {"typed as stored fails", 1, portAvailable, portAvailable, pass, pass, "n", "n", false, true, false,
         {"The old password is incorrect! Please correct your input."}},
        {"quiet", 1, portReserved, portReserved, "secret", "wrong", "a", "b", false, false, false, {}},
        {"mode 2 checks only the new rows", 2, portAvailable, portAvailable, "secret", "wrong", "n", "n", false, true,
         true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZrFirebirdConfigWidget config;
        config.setPortCheckDelayed(false);
        config.setMode(c.mode);
        config.setPort(3051, false);
        config.setEventPort(3081, false);
        // The states are set after the ports, so whatever setting a port did to them no longer
        // counts.
        config.portWidget()->portField()->setPortState(c.port);
        config.portWidget()->eventPortField()->setPortState(c.event);
        config.setOldPassword(c.expectedOld);
        config.setAllowEmptyPassword(c.allowEmpty);
        ZrPasswordWidget *password = config.passwordWidget();
        password->setText(1, c.old);
        password->setText(2, c.fresh);
        password->setText(3, c.again);
        ModalDriver driver;
        EXPECT_EQ(config.validate(c.showMessages), c.result);
        QStringList seen;
        for (const ZrTest::SeenBox &box : driver.boxes()) {
            seen << box.text;
            EXPECT_EQ(box.icon, QMessageBox::Warning);
        }
        EXPECT_EQ(seen, c.boxes);
        // An empty list of boxes alone would not show that the driver ran to its end without
        // giving up.
        EXPECT_FALSE(driver.timedOut());
    }
}

TEST_F(ZrFirebirdWidgetsTest, ModesShowTheirRows)
{
    struct Case
    {
        int mode;
        // Expected visibility by row number. Row 0 is hidden in every mode, row 1 takes the old
        // password, and rows 2 and 3 take the new one and its repetition.
        bool rows[4];
        bool checkable;
        const char *title;
    };
    const Case cases[] = {
        {0, {false, false, true, true}, false, "Firebird Password settings"},
        {1, {false, true, true, true}, true, "Do you want do change the Firebird password?"},
        {2, {false, false, false, false}, false, "Do you want do change the Firebird password?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        ZrFirebirdConfigWidget config;
        config.setMode(c.mode);
        ZrPasswordWidget *password = config.passwordWidget();
        // The window is never shown, so isVisible() would be false for every row. isVisibleTo()
        // asks whether a row would appear if its parent did.
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(password->edit(row)->isVisibleTo(password), c.rows[row]) << row;
        auto *group = qobject_cast<QGroupBox *>(password->parentWidget());
        ASSERT_TRUE(group);
        EXPECT_EQ(group->isCheckable(), c.checkable);
        EXPECT_FALSE(config.isPasswordChangeChecked());
        EXPECT_EQ(group->title(), QString::fromLatin1(c.title));
        EXPECT_EQ(password->labelText(3), QStringLiteral("Re-enter password:"));
        // Any row number but 0, 1 and 3 is row 2.
        EXPECT_EQ(password->edit(7), password->edit(2));
    }
    // Back from mode 1 the rows show again; hidden password settings stay hidden.
    ZrFirebirdConfigWidget config;
    config.setMode(0);
    EXPECT_TRUE(config.passwordWidget()->isVisibleTo(&config));
    config.hidePasswordSettings();
    // Setting the mode again must not bring the hidden rows back.
    config.setMode(0);
    EXPECT_FALSE(config.passwordWidget()->isVisibleTo(&config));
    // Hidden rows cannot be filled in, so hiding them also has to allow an empty password;
    // otherwise validate() would refuse input the user cannot reach.
    EXPECT_TRUE(config.passwordWidget()->allowEmptyPassword());
}

TEST_F(ZrFirebirdWidgetsTest, DestroyingFieldsWhileTheyCheckIsClean)
{
    // Rounds vary the number of checks under way from 1 to 4 and the moment of destruction. Even
    // rounds, with 1 or 3 checks, destroy the field at once; odd ones, with 2 or 4, first let
    // events run for a millisecond, so that answers may already be on their way.
    for (int round = 0; round < 20; ++round) {
        auto field = std::make_unique<ZrTcpPortCheckerWidget>();
        field->portEdit()->setText(QStringLiteral("3050"));
        for (int i = 0; i < 1 + round % 4; ++i)
            ASSERT_TRUE(QMetaObject::invokeMethod(field.get(), "checkPort"));
        EXPECT_EQ(field->state(), portCheckRunning);
        if (round % 2)
            QTest::qWait(1);
        field.reset();
    }
    // A field that lives on still gets its answers after others went away.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::Any, 0));
    const int port = probe.serverPort();
    probe.close();
    ZrTcpPortCheckerWidget field;
    field.setPort(port, false);
    EXPECT_EQ(waitForCheck(field), portAvailable);
}
