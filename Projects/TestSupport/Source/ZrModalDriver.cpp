/*
 * Answers the modal windows that a test opens while the test itself waits inside exec(). A timer
 * looks for the active modal window; poll records a new one in notices and queues an answer, which
 * takes the next step or falls back to a default button. Answered windows stay in m_answered until
 * they close, so that an answer can be repeated and an overdue window reported and closed. Clicks
 * may run nested event loops in which polls come in, so m_queued and m_next are settled before a
 * click.
 */
#include "ZrModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace ZrTest {

namespace {

// An answer that has not closed its window by then is given again.
constexpr int kRetryMs = 1000;
constexpr int kPollMs = 20;

QString &screenshotFolder()
{
    static QString folder;
    return folder;
}

std::function<void(QWidget *, ModalDriver::Notice *)> &describer()
{
    static std::function<void(QWidget *, ModalDriver::Notice *)> describe;
    return describe;
}

QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Finds the first visible button with exactly this text. Only the button's own text loses its &
// marks, so callers pass "Save" for a button labelled "&Save".
QAbstractButton *buttonNamed(QWidget *widget, const QString &text)
{
    for (QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && plain(button->text()) == text)
            return button;
    }
    return nullptr;
}

// What a failure message says of a window.
QString describe(QWidget *widget)
{
    QString text = QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), widget->windowTitle());
    if (auto *box = qobject_cast<QMessageBox *>(widget))
        text += QStringLiteral(" saying \"%1\"").arg(box->text());
    QStringList buttons;
    for (QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && !button->text().isEmpty())
            buttons << plain(button->text());
    }
    if (!buttons.isEmpty())
        text += QStringLiteral(" with the buttons ") + buttons.join(QStringLiteral(", "));
    return text;
}

// The fallback: "OK", else a message box's default or first button.
bool answerByDefault(QWidget *modal)
{
    QAbstractButton *button = buttonNamed(modal, QStringLiteral("OK"));
    if (!button) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            button = defaultOrFirstButton(box);
    }
    if (!button)
        return false;
    button->click();
    return true;
}

} // namespace

// Held by shared pointer, because a queued or running answer may still use an entry that has left
// m_answered.
struct ModalDriver::Answered
{
    QPointer<QWidget> widget;
    int step = -1; // -1: the fallback answered it
    int notice = -1;
    QString expected;
    // Copied from m_waitingSince, so the deadline runs from the first sight of the window and not
    // from its answer.
    QElapsedTimer since;
    // Stays invalid until an answer has worked once; poll repeats an answer only after that.
    QElapsedTimer lastAnswer;
    int depth = 0; // answers to it on the stack (a nested event loop runs inside a click)
};

ModalDriver::ModalDriver(QList<Step> steps, int deadlineMs)
    : m_steps(std::move(steps))
    , m_deadlineMs(deadlineMs)
{
    QObject::connect(&m_timer, &QTimer::timeout, [this, alive = m_alive] {
        if (*alive)
            poll();
    });
    m_timer.start(kPollMs);
}

ModalDriver::ModalDriver(const char *screenshot, const QStringList &answers, std::function<void(QWidget *)> hook)
    : ModalDriver()
{
    m_screenshot = QString::fromUtf8(screenshot);
    m_hook = std::move(hook);
    for (const QString &answer : answers)
        m_steps.append(clickButton(answer));
}

// Queued answers may outlive the driver. They share the flag and return before touching its
// members once it is false.
ModalDriver::~ModalDriver()
{
    *m_alive = false;
}

// Message boxes that no step took. byStep is set only after the step's click returns, so a box
// whose click still runs a nested loop is listed here too.
QList<ModalDriver::SeenBox> ModalDriver::boxes() const
{
    QList<SeenBox> boxes;
    for (const Notice &notice : notices) {
        if (notice.isMessageBox && !notice.byStep)
            boxes.append({notice.icon, notice.description});
    }
    return boxes;
}

// A click does not prove that the window closed, so a window answered by a step counts as
// unfinished while it is visible.
bool ModalDriver::allStepsDone() const
{
    if (m_next < m_steps.size())
        return false;
    for (const auto &entry : m_answered) {
        if (entry->step >= 0 && entry->widget && entry->widget->isVisible())
            return false;
    }
    return true;
}

void ModalDriver::setScreenshotFolder(const QString &folder)
{
    screenshotFolder() = folder;
}

void ModalDriver::setDescriber(std::function<void(QWidget *, Notice *)> describe)
{
    describer() = std::move(describe);
}

QString ModalDriver::expectedNext() const
{
    if (m_next >= m_steps.size())
        return QStringLiteral("a step that answers it");
    return m_steps[m_next].expected.isEmpty() ? QStringLiteral("the window of step %1").arg(m_next + 1)
                                              : m_steps[m_next].expected;
}

void ModalDriver::poll()
{
    // Backwards, because removeAt shifts the later entries. A closed window's entry stays while an
    // answer to it is still running.
    for (int i = m_answered.size() - 1; i >= 0; --i) {
        QWidget *widget = m_answered[i]->widget;
        if ((!widget || !widget->isVisible()) && m_answered[i]->depth == 0)
            m_answered.removeAt(i);
    }
    if (m_queued)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;

    for (const auto &entry : m_answered) {
        if (entry->widget != modal)
            continue;
        // The deadline comes before the retry, so a window that ignores its answers is closed in
        // the end instead of clicked forever. Depth must be zero because a click still running a
        // nested loop has not failed.
        if (entry->since.hasExpired(m_deadlineMs))
            expire(modal, entry->expected);
        else if (entry->depth == 0 && entry->lastAnswer.isValid() && entry->lastAnswer.hasExpired(kRetryMs))
            queue(modal, entry);
        return;
    }

    if (m_waiting != modal) {
        // A window first seen: keep what it says, show it to the hook, take its picture.
        m_waiting = modal;
        m_waitingSince.start();
        Notice notice;
        notice.caption = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            notice.description = box->text();
            notice.icon = box->icon();
            notice.isMessageBox = true;
        }
        if (describer())
            describer()(modal, &notice);
        notices.append(notice);
        m_waitingNotice = notices.size() - 1;
        if (m_hook)
            m_hook(modal);
        if (!screenshotFolder().isEmpty() && !m_screenshot.isEmpty()) {
            // The number is the count of notices so far, this one included, so the third window is
            // saved with -3.png at the end.
            const QString path = QStringLiteral("%1/%2-%3.png").arg(screenshotFolder(), m_screenshot).arg(notices.size());
            QDir().mkpath(QFileInfo(path).absolutePath());
            EXPECT_TRUE(modal->grab().save(path)) << path.toStdString();
        }
    } else if (m_waitingSince.hasExpired(m_deadlineMs)) {
        expire(modal, expectedNext());
        return;
    }
    queue(modal, nullptr);
}

// Answers run from a timer of their own: Qt does not fire a timer again while its handler runs,
// and a click may run the next window's event loop.
void ModalDriver::queue(QWidget *modal, std::shared_ptr<Answered> again)
{
    m_queued = true;
    QTimer::singleShot(0, [this, alive = m_alive, widget = QPointer<QWidget>(modal), again] {
        if (!*alive)
            return;
        // Cleared before the answer runs, so that polls inside a nested event loop can queue the
        // answer to the next window.
        m_queued = false;
        if (!widget || !widget->isVisible() || QApplication::activeModalWidget() != widget)
            return;
        if (again)
            answer(again);
        else
            answerFirst(widget);
    });
}

bool ModalDriver::answer(const std::shared_ptr<Answered> &entry)
{
    ++entry->depth;
    const bool answered = entry->step >= 0 ? m_steps[entry->step].answer(entry->widget) : answerByDefault(entry->widget);
    --entry->depth;
    // Given again, the step's verdict no longer counts: it took the window once.
    if (answered || entry->lastAnswer.isValid())
        entry->lastAnswer.start();
    return answered;
}

// Offers the window to the next step. A message box the step refuses gets the fallback and the
// step keeps its turn: with a single step waiting for Yes, an information box with just OK is
// clicked away and m_next returns to 0. Any other refused window stays open for a later try.
void ModalDriver::answerFirst(QWidget *modal)
{
    auto entry = std::make_shared<Answered>();
    entry->widget = modal;
    entry->since = m_waitingSince;
    entry->notice = m_waitingNotice;
    // Entered before the click, so that polls in a nested loop know this window and do not answer
    // it a second time.
    m_answered.append(entry);
    m_waiting = nullptr;
    if (m_next < m_steps.size()) {
        entry->step = m_next;
        entry->expected = expectedNext();
        // Taken before the step runs: a click may open the next window in a nested event loop.
        ++m_next;
        if (answer(entry)) {
            if (entry->notice >= 0 && entry->notice < notices.size())
                notices[entry->notice].byStep = true;
            return;
        }
        --m_next;
        if (!entry->widget || !qobject_cast<QMessageBox *>(entry->widget)) {
            // Not the step's window yet (it may still be filling): asked again at the next poll.
            m_answered.removeOne(entry);
            // m_waitingSince is not restarted here, so repeated tries share one deadline.
            m_waiting = entry->widget;
            return;
        }
    }
    entry->step = -1;
    entry->expected = QStringLiteral("the default answer (\"OK\") to close it");
    if (!answer(entry)) {
        // Nothing to click: the window waits for a step (or the deadline).
        m_answered.removeOne(entry);
        m_waiting = entry->widget;
    }
}

void ModalDriver::expire(QWidget *modal, const QString &expected)
{
    m_timedOut = true;
    ADD_FAILURE() << "The modal window driver waited " << m_deadlineMs / 1000 << " s for "
                  << expected.toStdString() << "; still open: " << describe(modal).toStdString();
    m_waiting = nullptr;
    // Cut loose from the window, so that poll can drop these entries and a window that stays open
    // is treated as newly seen.
    for (int i = m_answered.size() - 1; i >= 0; --i) {
        if (m_answered[i]->widget == modal)
            m_answered[i]->widget = nullptr;
    }
    // Closed so that the exec() the test waits in returns.
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

QAbstractButton *defaultOrFirstButton(QMessageBox *box)
{
    if (QAbstractButton *button = box->defaultButton())
        return button;
    return box->buttons().isEmpty() ? nullptr : box->buttons().first();
}

// Refuses a window that is not a message box with this button, which leaves the step for a later
// one. The pointer text is kept in the step and must stay valid until the step has run.
ModalDriver::Step answerQuestion(QMessageBox::StandardButton button, QString *text)
{
    return ModalDriver::Step(
        [button, text](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box || !box->button(button))
                return false;
            if (text)
                *text = box->text();
            box->button(button)->click();
            return true;
        },
        QStringLiteral("the question"));
}

// Unlike answerQuestion, this takes whatever window comes: a missing button fails the test and
// closes the window, and the true returned then uses up the step so that no fallback click
// follows.
ModalDriver::Step clickButton(const QString &text)
{
    return ModalDriver::Step(
        [text](QWidget *modal) {
            QAbstractButton *button = buttonNamed(modal, text);
            if (!button) {
                ADD_FAILURE() << "no button " << text.toStdString() << " in " << describe(modal).toStdString();
                modal->close();
                return true;
            }
            button->click();
            return true;
        },
        QStringLiteral("a window with the button \"%1\"").arg(text));
}

bool typeAndAccept(QWidget *modal, const QString &path)
{
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!name)
        return false;
    name->setText(path);
    // accept is a protected slot of QFileDialog, so it is called by name. The result true means
    // that the call was made, not that the dialog took the path.
    QMetaObject::invokeMethod(dialog, "accept");
    return true;
}

} // namespace ZrTest
