#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

namespace ZrToolsTest {

// The application object every test of the tools needs.
inline QApplication &application()
{
    static int argc = 1;
    static char name[] = "CorvellaInstallerLibTests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = QApplication::instance() ? qobject_cast<QApplication *>(QApplication::instance())
                                                        : new QApplication(argc, argv);
    return *app;
}

// What the "user" saw of one message box and the button pressed.
struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// Answers the next message boxes in the GUI thread: each one is recorded and answered with
// the next of the given buttons.
class BoxAnswerer
{
public:
    // beforeAnswer runs with each box's number (from 0) before its button is pressed.
    explicit BoxAnswerer(QList<QMessageBox::StandardButton> answers, std::function<void(int)> beforeAnswer = {})
        : m_answers(std::move(answers))
        , m_beforeAnswer(std::move(beforeAnswer))
    {
        poll();
    }
    ~BoxAnswerer() { *m_alive = false; }

    const QList<SeenBox> &seen() const { return m_seen; }

private:
    void poll()
    {
        std::shared_ptr<bool> alive = m_alive;
        QTimer::singleShot(5, [this, alive] {
            if (!*alive)
                return;
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->isVisible() && !m_answers.isEmpty()) {
                m_seen.append({box->windowTitle(), box->text(), box->standardButtons()});
                if (m_beforeAnswer)
                    m_beforeAnswer(m_seen.size() - 1);
                box->button(m_answers.takeFirst())->click();
            }
            poll();
        });
    }

    QList<QMessageBox::StandardButton> m_answers;
    std::function<void(int)> m_beforeAnswer;
    QList<SeenBox> m_seen;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Runs work on a new thread while the GUI thread processes events; returns when it ended.
inline void runOnWorker(const std::function<void()> &work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
}

} // namespace ZrToolsTest
