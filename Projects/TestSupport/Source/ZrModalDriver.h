#pragma once

// The one way tests answer modal windows: a driver that lives while the code under test opens
// them, answers each as the test says and keeps answering a window until it is gone, so a click
// that came too early or was lost is repeated instead of leaving the test waiting in exec(). A
// window still open when the deadline passes fails the test, naming what the driver waited for
// and what it saw, and is closed so that the test goes on to its end.

#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>

namespace ZrTest {

class ModalDriver
{
public:
    // Answers the window and says whether it did: false when it is not the window expected. A
    // window not yet gone after an answer is answered again by the same step.
    using Answer = std::function<bool(QWidget *)>;
    struct Step
    {
        // Any callable on a window that answers a bool (a lambda is a step without a conversion).
        template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<bool, F, QWidget *>>>
        Step(F answer, QString expected = QString())
            : answer(std::move(answer))
            , expected(std::move(expected))
        {
        }
        Answer answer;
        QString expected; // for the failure message
    };

    // What the driver saw of one window: a command window's caption and description (through
    // the describer), else the window title and a message box's text.
    struct Notice
    {
        QString caption;
        QString description;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool isMessageBox = false;
        bool byStep = false; // a step answered it
    };

    static constexpr int kDefaultDeadlineMs = 30000;

    // Answers windows in order with the given steps; a step that does not take a window is asked
    // again at the next poll. The fallback answers a message box the next step does not take, and
    // any window once the steps are used up: a button "OK" when it has one, else a message box's
    // default (or first) button. A window nothing answers is left to the deadline.
    explicit ModalDriver(QList<Step> steps = {}, int deadlineMs = kDefaultDeadlineMs);
    // Clicks the buttons named by the answers in order (mnemonics do not count), then the
    // fallback. Saves each window's picture as "<screenshot>-<n>" (see setScreenshotFolder);
    // the hook sees each window after its text is kept and before its picture is taken.
    explicit ModalDriver(const char *screenshot, const QStringList &answers = {},
                         std::function<void(QWidget *)> hook = {});
    ~ModalDriver();
    ModalDriver(const ModalDriver &) = delete;
    ModalDriver &operator=(const ModalDriver &) = delete;

    // Every window seen, in order.
    QList<Notice> notices;
    // The message boxes no step answered.
    struct SeenBox
    {
        QMessageBox::Icon icon;
        QString text;
    };
    QList<SeenBox> boxes() const;
    // Every step has answered its window and that window is gone.
    bool allStepsDone() const;
    // A window outlived the deadline (the test has failed then).
    bool timedOut() const { return m_timedOut; }

    // Where pictures of the windows go; empty: none are taken.
    static void setScreenshotFolder(const QString &folder);
    // Fills a notice for windows the driver cannot read by itself (a command window).
    static void setDescriber(std::function<void(QWidget *, Notice *)> describer);

private:
    struct Answered;
    void poll();
    void queue(QWidget *modal, std::shared_ptr<Answered> again);
    void answerFirst(QWidget *modal);
    bool answer(const std::shared_ptr<Answered> &entry);
    void expire(QWidget *modal, const QString &expected);
    QString expectedNext() const;

    QList<Step> m_steps;
    int m_next = 0; // the first step not yet used
    QList<std::shared_ptr<Answered>> m_answered;
    QPointer<QWidget> m_waiting; // a window no answer took yet, seen first at m_waitingSince
    QElapsedTimer m_waitingSince;
    int m_waitingNotice = -1;
    bool m_queued = false;
    QString m_screenshot;
    std::function<void(QWidget *)> m_hook;
    int m_deadlineMs;
    bool m_timedOut = false;
    QTimer m_timer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

using SeenBox = ModalDriver::SeenBox;

// A step that clicks the button of the given text (mnemonics do not count).
ModalDriver::Step clickButton(const QString &text);

// The button a user's Enter presses in the box: its default button, else its first; null when
// it has none.
QAbstractButton *defaultOrFirstButton(QMessageBox *box);

// A step that answers a message box that has the standard button with it; the box's text goes
// to *text when one is given.
ModalDriver::Step answerQuestion(QMessageBox::StandardButton button, QString *text = nullptr);

// Types the path into a file dialog's name field and accepts, as a user does; false when the
// widget is no file dialog. (selectFile() leaves the field alone once it has the focus, which it
// gets only when the window is activated.)
bool typeAndAccept(QWidget *modal, const QString &path);

} // namespace ZrTest
