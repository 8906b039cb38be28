/*
 * Shows the modal message boxes with which the updater dialogs refuse to close and report the
 * outcome. Each call returns once its box is closed, and the caller's context selects the
 * translations.
 */
#include "ZrSqlScriptUpdateMessages.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QRegularExpression>

namespace ZrSqlScriptUpdateMessages {

void showCloseRefused(QWidget *parent, const char *context)
{
    QMessageBox::information(parent, QCoreApplication::translate(context, "Update still running"),
                             QCoreApplication::translate(context, "You can't close this dialog while the update is running."),
                             QMessageBox::Ok);
}

void showUpdateFinished(QWidget *parent, const char *context)
{
    QMessageBox::information(parent, QCoreApplication::translate(context, "Update finished"),
                             QCoreApplication::translate(context, "The database has been successfully updated."),
                             QMessageBox::Ok);
}

void showUpdateError(QWidget *parent, const char *context, QString error)
{
    // The tool's text is plain text in a rich-text box; its lines may end in LF, CR LF or CR.
    error = error.toHtmlEscaped();
    // Runs after the escaping, which would otherwise turn the inserted breaks into visible text.
    // CR LF stands first in the pattern so that the pair gives one line break and not two.
    error.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QStringLiteral("<br/>"));
    // The translation is looked up before the tool's text is inserted, since the lookup needs the
    // fixed source text.
    QMessageBox::critical(parent, QCoreApplication::translate(context, "Error"),
                          QCoreApplication::translate(context,
                                                      "An error occured while executing the update-scripts. You need "
                                                      "to restore the database from a backup and contact Corvella.<br />"
                                                      "Error code:<br /> <code>%1</code>")
                              .arg(error),
                          QMessageBox::Ok);
}

} // namespace ZrSqlScriptUpdateMessages
