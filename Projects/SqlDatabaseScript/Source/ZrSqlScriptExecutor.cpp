/*
 * Runs a script in a separate isql process and turns what QProcess reports into this class's own
 * finished() and error() signals. The constructor prepares the process, its environment and its
 * folder; start() first checks who may write to the script and its folders, then launches the tool
 * and returns. Output collects block by block in two lists while the tool runs. A failure joins
 * those lists for the error signal, while success emits no output. The outcome arrives through the
 * event loop, so the owning thread must run one.
 */
#include "ZrSqlScriptExecutor.h"

#include "ZrLogger.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcessEnvironment>

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabaseScript", __FILE__);

namespace {

// The tool's output arrives in blocks that may be cut at any byte; joining them before decoding
// keeps a multi-byte character that spans two blocks whole.
QByteArray joined(const QList<QByteArray> &blocks)
{
    QByteArray all;
    for (const QByteArray &block : blocks)
        all.append(block);
    return all;
}

QString exitStatusName(QProcess::ExitStatus status)
{
    switch (status) {
    case QProcess::NormalExit:
        return QStringLiteral("NormalExit");
    case QProcess::CrashExit:
        return QStringLiteral("CrashExit");
    }
    return QString::number(int(status));
}

QString processErrorName(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart:
        return QStringLiteral("FailedToStart");
    case QProcess::Crashed:
        return QStringLiteral("Crashed");
    case QProcess::Timedout:
        return QStringLiteral("Timedout");
    case QProcess::ReadError:
        return QStringLiteral("ReadError");
    case QProcess::WriteError:
        return QStringLiteral("WriteError");
    case QProcess::UnknownError:
        return QStringLiteral("UnknownError");
    }
    return QString::number(int(error));
}

bool writableByOthers(const QFileInfo &info)
{
    return info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

} // namespace

ZrSqlScriptExecutor::ZrSqlScriptExecutor(const QString &scriptPath, const QString &toolPath,
                                         const ZrDatabaseConnectionSettings &settings, QObject *parent)
    : QObject(parent)
    , m_scriptPath(scriptPath)
    , m_toolPath(toolPath)
    , m_settings(settings)
{
    // The names finished and error each stand for a signal and a slot in this class, so qOverload
    // picks the slot by its parameters.
    connect(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            qOverload<int, QProcess::ExitStatus>(&ZrSqlScriptExecutor::finished));
    connect(&m_process, &QProcess::errorOccurred, this, qOverload<QProcess::ProcessError>(&ZrSqlScriptExecutor::error));
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &ZrSqlScriptExecutor::readyReadStandardOutput);
    connect(&m_process, &QProcess::readyReadStandardError, this, &ZrSqlScriptExecutor::readyReadStandardError);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);

    // The tool keeps everything this process has (PATH, FIREBIRD, ...); only the credentials
    // are added, so that they never appear on its command line.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), m_settings.user());
    environment.insert(QStringLiteral("ISC_PASSWORD"), m_settings.password());
    m_process.setProcessEnvironment(environment);

    // A relative script path is resolved from this folder, both by the tool and by
    // unsafeScriptLocation(), so the two must stay in step. For the tool /opt/fb/bin/isql it is
    // /opt/fb/bin.
    const QString workingDirectory = QFileInfo(m_toolPath).absoluteDir().absolutePath();
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlScriptExecutor::ZrSqlScriptExecutor",
           QStringLiteral("set working directory for isql.exe \"%1\""), workingDirectory);
    m_process.setWorkingDirectory(workingDirectory);
}

ZrSqlScriptExecutor::~ZrSqlScriptExecutor()
{
    // The process object reports the end of a killed tool while it is destroyed, when this
    // object's members are already gone: stop listening first.
    disconnect(&m_process, nullptr, this, nullptr);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Lets the killed process end before the QProcess object is destroyed; by default this
        // waits at most 30 seconds.
        m_process.waitForFinished();
    }
}

bool ZrSqlScriptExecutor::isFinished() const
{
    return m_finished;
}

// A refusal takes the place of standard error in the error signal and leaves isFinished() false,
// as no process ran.
void ZrSqlScriptExecutor::start()
{
    const QString refusal = unsafeScriptLocation();
    if (!refusal.isEmpty()) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlScriptExecutor::start", refusal);
        // Reported from the event loop, as every failure of the tool is.
        QMetaObject::invokeMethod(
            this, [this, refusal]() { emit error(QByteArray(), refusal.toLocal8Bit()); }, Qt::QueuedConnection);
        return;
    }

    QStringList arguments{QStringLiteral("-i"), m_scriptPath};
    // Without a character set the option is left out whole, since -ch with no value would take the
    // next argument as its value.
    const QString characterSet = m_settings.characterSet();
    if (!characterSet.isEmpty())
        arguments << QStringLiteral("-ch") << characterSet;
    const QString database = m_settings.ipPortAndDatabase();
    // With -n the tool does not commit DDL statements automatically, -b makes it stop at the first
    // error, and -e echoes the statements, so the collected standard output shows how far a script
    // got.
    arguments << QStringLiteral("-n") << QStringLiteral("-b") << QStringLiteral("-e") << database;

    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlScriptExecutor::start",
           QStringLiteral("starting isql process: exe = \"%2\", script = \"%3\", database = \"%4\", charset = \"%5\""),
           m_toolPath, m_scriptPath, database, characterSet);
    // Does not wait for the tool; a failed launch is reported through errorOccurred. The arguments
    // go as a list, so paths with spaces need no quoting.
    m_process.start(m_toolPath, arguments, QIODevice::ReadOnly);
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlScriptExecutor::start", QStringLiteral("process started: pid = %1"),
           m_process.processId());
}

// Gives the reason for refusing the script, or an empty string to let it run. A missing script
// skips the first test, but its folder is still checked.
QString ZrSqlScriptExecutor::unsafeScriptLocation() const
{
    // The tool opens a relative script from its own working directory: check that file.
    const QFileInfo script(QDir(m_process.workingDirectory()).filePath(m_scriptPath));
    if (script.exists() && writableByOthers(script))
        return QStringLiteral("The script \"%1\" was not run: users other than its owner may change it.")
            .arg(m_scriptPath);
    QStringList folders{script.absolutePath()};
    // A link must not lead the check around an open folder.
    const QString target = script.canonicalFilePath();
    // With /a/x.sql linking to /b/y.sql, both /a and /b are checked. The canonical path is empty
    // for a missing file, and when both paths name the same folder no second entry is added.
    if (!target.isEmpty() && QFileInfo(target).absolutePath() != folders.first())
        folders << QFileInfo(target).absolutePath();
    for (const QString &folder : folders) {
        if (writableByOthers(QFileInfo(folder)))
            return QStringLiteral("The script \"%1\" was not run: users other than its owner may change "
                                  "the folder \"%2\".")
                .arg(m_scriptPath, folder);
    }
    return QString();
}

void ZrSqlScriptExecutor::readyReadStandardOutput()
{
    m_standardOutput.append(m_process.readAllStandardOutput());
}

void ZrSqlScriptExecutor::readyReadStandardError()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlScriptExecutor::readyReadStandardError",
           QStringLiteral("isql.exe process wrote something to stderr"));
    const QByteArray block = m_process.readAllStandardError();
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlScriptExecutor::readyReadStandardError",
           QStringLiteral("received block from stderr is \"%1\""), QString::fromLocal8Bit(block));
    m_standardError.append(block);
}

void ZrSqlScriptExecutor::finished(int exitCode, QProcess::ExitStatus exitStatus)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlScriptExecutor::finished",
           QStringLiteral("isql.exe process finished with code: %1 and status: %2"), exitCode,
           exitStatusName(exitStatus));
    // Set before the signals, so that their receivers already see the run as ended.
    m_finished = true;
    // The exit code means nothing after a crash, so code 0 counts as success only together with a
    // normal exit.
    if (exitCode == 0 && exitStatus == QProcess::NormalExit)
        emit finished();
    else
        emit error(joined(m_standardOutput), joined(m_standardError));
}

void ZrSqlScriptExecutor::error(QProcess::ProcessError processError)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlScriptExecutor::error", QStringLiteral("error from isql.exe process: %1"),
           processErrorName(processError));
    const QByteArray standardOutput = joined(m_standardOutput);
    const QByteArray standardError = joined(m_standardError);
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlScriptExecutor::error", QStringLiteral("stdout: \"%1\""),
           QString::fromLocal8Bit(standardOutput));
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlScriptExecutor::error", QStringLiteral("stderr: \"%1\""),
           QString::fromLocal8Bit(standardError));
    // A crash is always followed by the end report with crash status, which reports it with
    // all the output; reporting it here as well would report one failure twice.
    if (processError == QProcess::Crashed)
        return;
    // A tool that failed to start gets no end report, so this is its only signal; both outputs are
    // then empty and isFinished() stays false.
    emit error(standardOutput, standardError);
}
