#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QDateTime>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QStringList>

class QWidget;

// How a message reported during an installer run counts.
enum ZrErrorLevel : int {
    elError = 0, // shown as an error and aborts the installation
    elWarning = 1,
};
Q_DECLARE_METATYPE(ZrErrorLevel)

// Collects the errors and warnings of one installer run, shows each as it comes and at the
// end offers the collected log by e-mail or as a file.
class CORVELLAINSTALLERLIB_EXPORT ZrErrorHandler : public QObject
{
    Q_OBJECT

public:
    explicit ZrErrorHandler(QObject *parent = nullptr);

    // Records the message; unless quiet an error is shown in a critical box and then
    // abortInstallation is emitted, a warning in a warning box. True exactly for a warning.
    bool handleError(ZrErrorLevel level, const QString &message, QWidget *parent, bool quiet);
    // At the end of a run with recorded messages: offers them by e-mail, as a file, or neither.
    void showErrorReport(QWidget *parent);

signals:
    void writeLogFile(QString aPath);
    void abortInstallation();

private:
    void recordMessage(ZrErrorLevel level, const QString &text);
    QString levelText(ZrErrorLevel level) const;
    void showError(const QString &text, QWidget *parent);
    void showWarning(const QString &text, QWidget *parent);
    QString mailLink() const;
    void sendByMail(QWidget *parent);
    void saveToFile(QWidget *parent);

    QMap<QDateTime, QStringList> messages;
    QDateTime lastMessageTime;
};
