/*
 * Keeps the messages of an installer run in a map sorted by time and reports them to the user.
 * handleError() records each message first, then shows it unless quiet, and for an error emits
 * abortInstallation. showErrorReport() later offers the collected messages as a mail or a text
 * file; neither removes them from the map. lastMessageTime is the key of the latest entry, from
 * which the mail takes its subject.
 */
#include "ZrErrorHandler.h"

#include "ZrCommandWindow.h"
#include "ZrLogger.h"
#include "ZrMaker.h"
#include "ZrMessageBox.h"
#include "ZrStockIcon.h"
#include "ZrSystemHelpers.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>
#include <QUrl>
#include <QUrlQuery>

#include <exception>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// The constant exists only so that the registration runs during static initialisation. Queued
// signal connections need the type registered by name to carry a ZrErrorLevel.
const int s_metaType = qRegisterMetaType<ZrErrorLevel>("ZrErrorLevel");

// The report window counts its buttons from the last one added.
enum ReportAnswer { ReportNone = 0, ReportSave = 1, ReportMail = 2 };

} // namespace

ZrErrorHandler::ZrErrorHandler(QObject *parent)
    : QObject(parent)
{
}

bool ZrErrorHandler::handleError(ZrErrorLevel level, const QString &message, QWidget *parent, bool quiet)
{
    // Recorded before anything else, so that quiet messages and the error that aborts the run also
    // reach the report.
    recordMessage(level, message);
    // A quiet error emits no abortInstallation either; the caller learns of it only through the
    // false returned here.
    if (quiet)
        return level == elWarning;
    switch (level) {
    case elError:
        showError(message, parent);
        emit abortInstallation();
        return false;
    case elWarning:
        showWarning(message, parent);
        return true;
    }
    // Reached only for a value outside the enumeration. It is recorded with the warning label but
    // counts as a failure, as it does when quiet.
    return false;
}

void ZrErrorHandler::recordMessage(ZrErrorLevel level, const QString &text)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The key has millisecond resolution. Messages with the same key share one list and keep their
    // order; the first one creates the list.
    messages[now].append(levelText(level) + text);
    // Set together with the entry, so after the first message it is a key of the map, as
    // mailLink() expects.
    lastMessageTime = now;
}

QString ZrErrorHandler::levelText(ZrErrorLevel level) const
{
    // The label is translated when the message is recorded, so a later change of language leaves
    // the stored lines as they are.
    return QStringLiteral("[%1]: ").arg(level == elError ? tr("Error") : tr("Warning"));
}

void ZrErrorHandler::showError(const QString &text, QWidget *parent)
{
    ZrCritical(parent, QString(), text, Zr::Ok, Zr::Ok);
}

void ZrErrorHandler::showWarning(const QString &text, QWidget *parent)
{
    ZrWarning(parent, QString(), text, Zr::Ok, Zr::Ok);
}

void ZrErrorHandler::showErrorReport(QWidget *parent)
{
    if (messages.isEmpty())
        return;
    ZrCommandWindow window;
    window.setCaption(tr("Installation errors"));
    window.setDescription(tr("Some errors occurred during the installation process! Your log would help us to fix "
                             "the errors. Would you like to send us a log file with a detailed error description?"),
                          true);
    // The order of these calls fixes the answers: counted from the last button, "No" is 0, "Save"
    // is 1 and "E-Mail" is 2. Adding or moving a button means changing ReportAnswer too.
    window.addButton(tr("Yes, via E-Mail"), ZrStockIcon::email(16), QString(), true);
    window.addButton(tr("Save log as file"), ZrStockIcon::action_save(16),
                     tr("Recommended if you work with an online webmailer."), true);
    window.addButton(tr("No, I wouldn't."), ZrStockIcon::action_cancel(16), QString(), true);
    switch (window.execute(parent, ZrBaseWindow::wpParentCenter)) {
    case ReportMail:
        sendByMail(parent);
        break;
    case ReportSave:
        saveToFile(parent);
        break;
    default:
        break;
    }
}

QString ZrErrorHandler::mailLink() const
{
    // Holds all messages recorded under the latest time, not just the last one.
    const QString subject = messages.value(lastMessageTime).join(QStringLiteral("\r\n"));
    QString body;
    for (const QStringList &lines : messages)
        for (const QString &line : lines)
            body += line + QLatin1Char('\n');
    // Every character outside the unreserved set is encoded, so "&", "#", "%" and "+" in a
    // message stay text of the message.
    QUrlQuery query;
    // Percent-encoded text is pure ASCII, so fromLatin1() loses nothing. "a&b" arrives here as
    // "a%26b" and cannot start a new query item.
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    // Both values go in with one arg() call, which replaces the markers in a single pass. With
    // chained calls a "%26" in the query could be taken for a marker.
    return QStringLiteral("mailto:%1?%2")
        .arg(QLatin1String(ZrMaker::BugReportAddress), query.toString(QUrl::FullyEncoded));
}

void ZrErrorHandler::sendByMail(QWidget *parent)
{
    const QString link = mailLink();
    try {
        OpenFileInProgram(link, QStringLiteral("open"), QString());
    } catch (const std::exception &e) {
        // Trimming drops a trailing line break and turns a reason of blanks only into an empty
        // one, which is then not appended to the text.
        const QString reason = QString::fromLocal8Bit(e.what()).trimmed();
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrErrorHandler::sendByMail", "Opening the mail link failed, Error: %1",
               reason);
        QString text = tr("The e-mail program could not be opened. Please save the log as a file and send it to %1.")
                           .arg(QLatin1String(ZrMaker::BugReportAddress));
        if (!reason.isEmpty())
            text += QLatin1Char('\n') + reason;
        ZrWarning(parent, QString(), text, Zr::Ok, Zr::Ok);
    }
}

void ZrErrorHandler::saveToFile(QWidget *parent)
{
    const QString fileName =
        QFileDialog::getSaveFileName(parent, tr("Save File"), QDir::homePath(), tr("Text (*.txt)"));
    // The name is empty when the user cancels the dialog, so this is no error.
    if (fileName.isEmpty())
        return;
    QTextCodec *codec = QTextCodec::codecForName("Windows-1252");
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so an
    // existing log survives a failed save. commit() also fails after an earlier write error, which
    // is why the single writes are not checked.
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) {
        for (auto it = messages.cbegin(); it != messages.cend(); ++it) {
            const QString stamp = it.key().toString(Qt::ISODate);
            for (const QString &line : it.value())
                file.write(codec->fromUnicode(stamp + QLatin1Char(' ') + line) + "\r\n");
        }
        if (file.commit()) {
            // Emitted only after the commit, so receivers find the complete file under its final,
            // absolute path.
            emit writeLogFile(QFileInfo(fileName).absoluteFilePath());
            return;
        }
    }
    // Both a failed open and a failed commit end up here. The log gets the reason, the user only
    // the path.
    ZR_LOG(s_logger, ZrLogger::Warning, "ZrErrorHandler::saveToFile", "Saving the log failed, Path: \"%1\", Error: %2",
           fileName, file.errorString());
    ZrCritical(parent, QString(), tr("File '%1' can't be created.").arg(fileName), Zr::Ok, Zr::Ok);
}
