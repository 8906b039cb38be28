// Runs the database version check as a program of the suite would, from the folder it was
// copied to, and answers the windows it shows. Arguments: host/port, database path, user; the
// password comes from ZR_PROBE_PASSWORD. Prints "result=<0|1>" and one line per window seen.

#include "ZrDatabaseVersionCheck.h"

#include "ZrSqlScriptUpdateNeededDialog.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Called every 50 ms by the watcher in main. The timer keeps firing inside a modal window's own
// event loop, so windows get answered while checkDatabaseVersion has not yet returned.
void answerWindows()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        // The click can close or open windows while the list was taken beforehand, so the pass
        // ends here and the next tick looks afresh.
        if (auto *box = qobject_cast<QMessageBox *>(top)) {
            std::printf("box=%s\n", qPrintable(box->windowTitle()));
            box->button(QMessageBox::Ok)->click();
            return;
        }
        auto *dialog = qobject_cast<ZrSqlScriptUpdateNeededDialog *>(top);
        // An unset dynamic property reads as false, so a dialog passes once; later ticks would
        // otherwise repeat the shortcut and add another click timer.
        if (!dialog || dialog->property("zrProbeSeen").toBool())
            continue;
        dialog->setProperty("zrProbeSeen", true);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // A 400x300 dialog on a 1920x1080 screen at the origin must sit at exactly (760, 390) to
        // print centred=1.
        const QPoint centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, dialog->size(), screen).topLeft();
        std::printf("dialog=%s centred=%d\n", qPrintable(dialog->windowTitle()), dialog->pos() == centred ? 1 : 0);
        QApplication::setActiveWindow(dialog);
        QTest::keyClick(dialog, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QPushButton *update = nullptr;
        for (auto *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("&Update"))
                update = button;
        }
        // findChildren also returns hidden buttons, so finding the button does not prove that the
        // shortcut revealed it.
        std::printf("revealed=%d\n", update && update->isVisible() ? 1 : 0);
        std::fflush(stdout);
        // The first count of other attachments enables the button.
        auto *click = new QTimer(dialog);
        QObject::connect(click, &QTimer::timeout, [update, click] {
            if (update && update->isVisible() && update->isEnabled()) {
                // Stopped before the click, because a click that runs a nested event loop would
                // let this timer fire again.
                click->stop();
                update->click();
            }
        });
        click->start(50);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // argc includes the program name, so 4 means three arguments.
    if (argc < 4)
        return 2;
    const ZrDatabaseConnectionSettings settings(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                                QString::fromLocal8Bit(argv[3]),
                                                QString::fromLocal8Bit(qgetenv("ZR_PROBE_PASSWORD")),
                                                QStringLiteral("UTF8"), QString(), QString(), QString());
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, &answerWindows);
    watcher.start(50);
    const bool result = checkDatabaseVersion(settings);
    std::printf("result=%d\n", result ? 1 : 0);
    std::fflush(stdout);
    // The exit code is 0 even when the check fails; callers must read the result line.
    return 0;
}
