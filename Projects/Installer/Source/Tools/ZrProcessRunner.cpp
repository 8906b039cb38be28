/*
 * Runs a child process and gathers its output, exit data and any error into one result, while a
 * local event loop holds the caller. The short overload hands an empty environment to the long
 * one, whose queued handlers fill the result and quit the loop.
 */
#include "ZrProcessRunner.h"

#include <QEventLoop>

executeProcessResult startProcessAndWait(const QString &program, const QStringList &arguments)
{
    return startProcessAndWait(program, arguments, QProcessEnvironment());
}

executeProcessResult startProcessAndWait(const QString &program, const QStringList &arguments,
                                         const QProcessEnvironment &addedEnvironment)
{
    // Queued connections copy their arguments, so both enum types must be registered; the static
    // does this once per run.
    static const int registered = [] {
        qRegisterMetaType<QProcess::ProcessError>("QProcess::ProcessError");
        qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
        return 0;
    }();
    Q_UNUSED(registered)

    QEventLoop loop;
    QProcess process;
    executeProcessResult result;

    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    // setProcessEnvironment() replaces the whole environment, so the additions go on top of the
    // system one and win on equal names.
    if (!addedEnvironment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(addedEnvironment);
        process.setProcessEnvironment(environment);
    }

    // Queued, so every report is handled by the loop below and never inside the process object.
    QObject::connect(
        &process, &QProcess::readyReadStandardOutput, &process,
        [&] { result.stdOut.append(process.readAllStandardOutput()); }, Qt::QueuedConnection);
    QObject::connect(
        &process, &QProcess::readyReadStandardError, &process,
        [&] { result.stdErr.append(process.readAllStandardError()); }, Qt::QueuedConnection);
    QObject::connect(
        &process, &QProcess::errorOccurred, &loop,
        [&](QProcess::ProcessError error) {
            result.error = error;
            loop.quit();
        },
        Qt::QueuedConnection);
    QObject::connect(
        &process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
        [&](int exitCode, QProcess::ExitStatus exitStatus) {
            result.exitCode = exitCode;
            result.exitStatus = exitStatus;
            // Takes what no readyRead report has fetched yet, since the loop ends here.
            result.stdOut.append(process.readAllStandardOutput());
            result.stdErr.append(process.readAllStandardError());
            loop.quit();
        },
        Qt::QueuedConnection);

    // A failed start may be reported before exec() runs; being queued, its quit() still reaches
    // the loop. exitCode then stays 0, so callers must look at error first.
    process.start(QIODevice::ReadOnly);
    loop.exec(QEventLoop::WaitForMoreEvents);
    return result;
}
