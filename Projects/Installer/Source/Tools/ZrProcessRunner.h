#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QByteArrayList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

// How one run of a program ended and what it wrote, chunk by chunk as it arrived.
struct executeProcessResult
{
    QByteArrayList stdOut;
    QByteArrayList stdErr;
    int exitCode = 0;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    std::optional<QProcess::ProcessError> error;
};

// Runs the program with its arguments (no shell) to its end, or to its first error, in a
// local event loop of the calling thread, which keeps processing its events meanwhile.
CORVELLAINSTALLERLIB_EXPORT executeProcessResult startProcessAndWait(const QString &program,
                                                                     const QStringList &arguments);
// The same with variables added to the inherited environment; this is how secrets (ISC_USER,
// ISC_PASSWORD) reach a child: never as arguments, never logged.
CORVELLAINSTALLERLIB_EXPORT executeProcessResult startProcessAndWait(const QString &program,
                                                                     const QStringList &arguments,
                                                                     const QProcessEnvironment &addedEnvironment);
