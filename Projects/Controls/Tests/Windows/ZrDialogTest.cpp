/*
 * Covers the dialog classes from showing to closing: retranslation, accept and reject keys,
 * initial focus, the tool bar a factory adds, and the loader that runs a function behind a modal
 * dialog. Dialogs are driven with simulated keys and clicks, then judged by visibility, result
 * code and signal counts. The loader blocks its caller, so a modal driver and a timer act from
 * inside its event loop.
 */
#include "ZrControlsTestSupport.h"
#include "ZrDialog.h"
#include "ZrDialogEx.h"
#include "ZrLabel.h"
#include "ZrModalDriver.h"
#include "ZrToolBarButton.h"
#include "ZrWidgetToolBar.h"

#include <QElapsedTimer>
#include <QException>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

using ZrDialogTest = ZrWidgetTest;

// QException can carry an exception between threads only through these two overrides: clone()
// copies the full type and raise() throws it again. Without them the receiving side would catch a
// plain QException.
class LoadFailed : public QException
{
public:
    void raise() const override { throw *this; }
    LoadFailed *clone() const override { return new LoadFailed(*this); }
};

class Translated : public ZrWidget
{
public:
    using ZrWidget::ZrWidget;
    void retranslateUi() override
    {
        // Counted before the base call, so the count shows that the dialog reached this widget.
        ++calls;
        ZrWidget::retranslateUi();
    }
    int calls = 0;
};

} // namespace

TEST_F(ZrDialogTest, ShowRetranslatesDirectChildrenAndCloseIsAnnounced)
{
    ZrDialog dialog;
    auto *direct = new Translated(&dialog);
    // This plain widget makes the next one a grandchild, which the dialog's show must not
    // retranslate.
    auto *inner = new QWidget(&dialog);
    auto *deeper = new Translated(inner);
    QSignalSpy requests(&dialog, &ZrDialog::closeRequested);
    dialog.show();
    EXPECT_EQ(direct->calls, 1);
    EXPECT_EQ(deeper->calls, 0);
    dialog.close();
    EXPECT_EQ(requests.count(), 1);

    dialog.showCloseButton(true);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    dialog.hideCloseButton(true);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));

    useDoubleDpi();
    // The sizes are given for normal DPI and doubled here: 100 x 50 becomes 200 x 100.
    dialog.dpiAwareResize(100, 50);
    EXPECT_EQ(dialog.size(), QSize(200, 100));
}

TEST_F(ZrDialogTest, AcceptDelegateVetoesEscapeCtrlReturnAndClose)
{
    ZrDialogEx dialog;
    dialog.setAcceptOnEscapeAndClose(true);
    int asked = 0;
    // Returning false vetoes the accept. Escape, Ctrl+Return and close() each ask once, which
    // makes three, and none of them announces a close request.
    dialog.setAcceptDelegate([&asked] {
        ++asked;
        return false;
    });
    QSignalSpy requests(&dialog, &ZrDialog::closeRequested);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(requests.count(), 0);

    // An empty delegate removes the veto. Escape now closes with Accepted instead of Rejected
    // because of the flag set above.
    dialog.setAcceptDelegate({});
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ZrDialogTest, CtrlReturnAcceptsAndPlainReturnPressesTheDefaultButton)
{
    ZrDialogEx dialog;
    auto *button = new QPushButton("Default", &dialog);
    button->setDefault(true);
    QSignalSpy pressed(button, &QPushButton::clicked);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(dialog.isVisible());
    // Enter on the keypad brings KeypadModifier along, so the dialog must not demand that Ctrl is
    // the sole modifier.
    QTest::keyClick(&dialog, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Without the flag Escape rejects as in QDialog.
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(ZrDialogTest, FocusWidgetActsForOneShowOnly)
{
    ZrDialogEx dialog;
    auto *first = new QLineEdit(&dialog);
    auto *edit = new QLineEdit("selected text", &dialog);
    dialog.setFocusWidgetOnShow(edit);
    dialog.show();
    EXPECT_EQ(dialog.focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), "selected text");
    dialog.hide();
    // Selection and focus are both changed before the second show; if the dialog still remembered
    // its focus widget, they would come back.
    edit->deselect();
    first->setFocus();
    dialog.show();
    EXPECT_EQ(edit->selectedText(), QString());
    EXPECT_EQ(dialog.focusWidget(), first);
}

TEST_F(ZrDialogTest, WidgetFactoryBuildsTheToolBarOfTheMode)
{
    struct Case
    {
        ZrDialogEx::Mode mode;
        QStringList texts;
        bool toolBarVisible;
    } cases[] = {
        {ZrDialogEx::modeClose, {"&Close"}, true},
        {ZrDialogEx::modeOkCancel, {"&Ok", "&Cancel"}, true},
        {ZrDialogEx::modeNoToolBar, {}, false},
        {ZrDialogEx::Mode(5), {}, true},
    };
    for (const Case &c : cases) {
        auto *label = new ZrLabel("Wrapped content", nullptr);
        label->setWindowTitle("Wrapped");
        ZrDialogEx::Pointer dialog = ZrDialogEx::WidgetFactory(c.mode, nullptr, label);
        ASSERT_NE(dialog->getToolBar(), nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Wrapped");
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowTitleHint));
        QStringList texts;
        for (auto *button : dialog->getToolBar()->findChildren<ZrToolBarButton *>())
            texts.append(button->text());
        EXPECT_EQ(texts, c.texts) << int(c.mode);
        dialog->show();
        EXPECT_EQ(dialog->getToolBar()->isVisible(), c.toolBarVisible) << int(c.mode);
        if (c.toolBarVisible) {
            EXPECT_LT(dialog->getToolBar()->geometry().top(), label->geometry().top());
        }
        if (c.mode == ZrDialogEx::modeNoToolBar) {
            // With the tool bar hidden the content moves up to the top left, leaving a margin of 7
            // pixels.
            EXPECT_EQ(label->geometry().topLeft(), QPoint(7, 7));
        }
        if (c.mode == ZrDialogEx::modeOkCancel) {
            grab(*dialog, "DialogWidgetFactory");
            // The last button is Cancel, as the order of the texts was checked above.
            dialog->getToolBar()->findChildren<ZrToolBarButton *>().last()->click();
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
        }
        if (c.mode == ZrDialogEx::modeClose) {
            dialog->getToolBar()->findChild<ZrToolBarButton *>()->click();
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
        }
    }
    // No event loop runs here, so pending deleteLater() calls are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ZrDialogEx plain;
    // Setting margins on a dialog without content must not create a layout.
    plain.setContentMargins(QMargins(1, 2, 3, 4));
    EXPECT_EQ(plain.layout(), nullptr);
}

TEST_F(ZrDialogTest, AsyncLoaderAcceptsHalfASecondAfterTheFunction)
{
    EXPECT_FALSE(ZrDialogEx::AsyncLoaderDialogFactory(nullptr, {}));

    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(ZrDialogEx::AsyncLoaderDialogFactory(nullptr, [] { return true; }));
    // The function returns at once, so the half second comes from the loader itself.
    EXPECT_GE(clock.elapsed(), 500);

    EXPECT_THROW(ZrDialogEx::AsyncLoaderDialogFactory(nullptr, []() -> bool { throw LoadFailed(); }), LoadFailed);
}

TEST_F(ZrDialogTest, AsyncLoaderClosedEarlyWaitsWithTheGuiLive)
{
    // Atomic because the function runs on another thread while the test reads the flag on this
    // one.
    std::atomic<bool> finished {false};
    int ticksAfterClose = 0;
    bool closed = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // The function sleeps 1200 ms and the timer fires every 20 ms, so about 60 ticks are
        // possible. More than 10 after the close shows that events were still handled during the
        // wait.
        if (closed)
            ++ticksAfterClose;
    });
    ticker.start(20);
    ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
        [&](QWidget *loader) {
            // The step may run more than once, and the title is checked on the first run only.
            if (!closed)
                EXPECT_EQ(loader->windowTitle(), "Loading...");
            QTest::keyClick(loader, Qt::Key_Escape);
            closed = true;
            return true;
        },
        QStringLiteral("the loader"))});
    EXPECT_FALSE(ZrDialogEx::AsyncLoaderDialogFactory(nullptr, [&finished] {
        QThread::msleep(1200);
        finished = true;
        return false;
    }));
    EXPECT_TRUE(closed);
    // Closing the dialog does not abandon the function: the call returns after it has ended.
    EXPECT_TRUE(finished);
    EXPECT_GT(ticksAfterClose, 10);
}
