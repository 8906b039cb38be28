#pragma once

#include <QString>

class QWidget;

// The message boxes the updater dialogs share; texts are translated in the given context.
namespace ZrSqlScriptUpdateMessages {
void showCloseRefused(QWidget *parent, const char *context);
void showUpdateFinished(QWidget *parent, const char *context);
// The tool's output, escaped, with its line ends (LF, CR LF, CR) as line breaks inside the code
// element.
void showUpdateError(QWidget *parent, const char *context, QString error);
} // namespace ZrSqlScriptUpdateMessages
