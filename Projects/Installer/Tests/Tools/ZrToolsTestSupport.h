#pragma once

#include "ZrModalDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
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

// What the "user" saw of one message box: its title, text and buttons.
struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// A step of the modal window driver that answers a message box with the button and records what
// the box showed in seen; before runs with the box first. Both happen once: a box answered again
// (still open a second later) only gets its button pressed again.
inline ZrTest::ModalDriver::Step answerBox(QMessageBox::StandardButton answer, QList<SeenBox> &seen,
                                           std::function<void(QMessageBox *)> before = {})
{
    return ZrTest::ModalDriver::Step(
        [answer, &seen, before, recorded = false](QWidget *modal) mutable {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return false;
            if (!recorded) {
                recorded = true;
                seen.append({box->windowTitle(), box->text(), box->standardButtons()});
                if (before)
                    before(box);
            }
            if (QAbstractButton *button = box->button(answer)) {
                button->click();
            } else {
                ADD_FAILURE() << "the message box \"" << box->text().toStdString() << "\" has no button " << answer;
                box->reject();
            }
            return true;
        },
        QStringLiteral("a message box to answer with the button %1").arg(answer));
}

// Steps that answer the next message boxes with the buttons in order (answerBox), then one that
// records a further message box in seen too and answers it with its default (or first) button,
// so that a box beyond the answers shows in seen.
inline QList<ZrTest::ModalDriver::Step> answerBoxes(const QList<QMessageBox::StandardButton> &answers, QList<SeenBox> &seen,
                                                    const std::function<void(QMessageBox *)> &before = {})
{
    QList<ZrTest::ModalDriver::Step> steps;
    for (const QMessageBox::StandardButton answer : answers)
        steps.append(answerBox(answer, seen, before));
    steps.append(ZrTest::ModalDriver::Step(
        [&seen, recorded = false](QWidget *modal) mutable {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return false;
            if (!recorded) {
                recorded = true;
                seen.append({box->windowTitle(), box->text(), box->standardButtons()});
            }
            if (QAbstractButton *button = ZrTest::defaultOrFirstButton(box))
                button->click();
            else
                box->reject();
            return true;
        },
        QStringLiteral("a message box beyond the answers")));
    return steps;
}

// Runs work on a new thread while the GUI thread processes events; returns when it ended. Work
// that has not ended by the deadline fails the test and ends the program: the thread still runs
// on the caller's data.
inline void runOnWorker(const std::function<void()> &work, int deadlineMs = 120000)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    thread->start();
    deadline.start(deadlineMs);
    if (!thread->isFinished())
        loop.exec();
    if (!thread->wait(10000)) {
        ADD_FAILURE() << "the work on the worker thread did not end within " << deadlineMs / 1000 << " s";
        std::fflush(nullptr);
        std::abort();
    }
}

} // namespace ZrToolsTest
