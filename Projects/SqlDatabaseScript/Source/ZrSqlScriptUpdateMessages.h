#pragma once

#include <QString>

class QWidget;

// The message boxes the updater dialogs share; texts are translated in the given context.
namespace ZrSqlScriptUpdateMessages {
void showCloseRefused(QWidget *parent, const char *context);
void showUpdateFinished(QWidget *parent, const char *context);
// CR LF pairs of the tool's output become line breaks inside the code element.
void showUpdateError(QWidget *parent, const char *context, QString error);
} // namespace ZrSqlScriptUpdateMessages
