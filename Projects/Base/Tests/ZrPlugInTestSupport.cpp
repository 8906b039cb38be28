/*
 * Runs the peer script as a child process to encode and decode plug-in files, and collects the
 * message boxes that come up while a test runs. encodeFile and decodeFile both go through peer,
 * which hands the input over on standard input and gives back either the output or the error text.
 */
#include "ZrPlugInTestSupport.h"
#include "ZrTestSupport.h"

#include "ZrProgressWin.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTextEdit>

namespace ZrPlugInTest {

QByteArray peer(const QStringList &arguments, const QByteArray &input, bool *ok)
{
    QProcess process;
    process.start(ZrTest::python3(), QStringList {QString::fromUtf8(ZR_PLUGIN_PEER)} + arguments);
    process.waitForStarted();
    process.write(input);
    // Ends the peer's input. A script that reads up to the end would otherwise wait until the
    // time-out.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(120000);
    const bool success = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = success;
    return success ? process.readAllStandardOutput() : process.readAllStandardError();
}

QJsonDocument decodeFile(const QString &path, QString *error)
{
    bool ok = false;
    const QByteArray output = peer({QStringLiteral("decode"), path}, QByteArray(), &ok);
    if (!ok) {
        if (error)
            *error = QString::fromUtf8(output);
        return QJsonDocument();
    }
    return QJsonDocument::fromJson(output);
}

bool encodeFile(const QString &path, const QJsonDocument &document, QString *error)
{
    bool ok = false;
    const QByteArray output = peer({QStringLiteral("encode"), path}, document.toJson(), &ok);
    if (!ok && error)
        *error = QString::fromUtf8(output);
    return ok;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

BoxCatcher::BoxCatcher()
    : m_driver("", {}, [this](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        texts.append(box->text());
        // The progress window is not the modal one, so it is looked for among all top-level
        // windows. Its log is copied at the moment the box is up.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<ZrProgressWin *>(widget) && widget->isVisible())
                if (auto *log = widget->findChild<QTextEdit *>())
                    progressLogs.append(log->toPlainText());
        }
    })
{
}

} // namespace ZrPlugInTest
