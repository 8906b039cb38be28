/*
 * Works through a queue of scripts as a chain of signals instead of a loop. start() fills the
 * queue and launches the first script; when its executor reports finished(), the head is taken off
 * and either the next script starts or the run ends with the finish signals. The running flag
 * tells start() whether to launch or only to queue, and the error flag picks the closing signal.
 */
#include "ZrConcurrentSqlScriptUpdater.h"

#include "ZrDatabaseConnectionSettings.h"
#include "ZrLogger.h"
#include "ZrSqlScriptExecutor.h"

#include <QIODevice>
#include <QTextStream>

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabaseScript", __FILE__);

namespace {

// Releases an executor later: it is replaced while its own finished() is being delivered.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

class ZrConcurrentSqlScriptUpdaterPrivate
{
public:
    ZrConcurrentSqlScriptUpdaterPrivate(const ZrDatabaseConnectionSettings &settings, const QString &toolPath)
        : settings(settings)
        , toolPath(toolPath)
    {
    }

    QList<ZrSqlScriptFile> queue;
    // Also a child of the updater; replaced for each script and kept after the last one, so
    // isFinished() can still ask it.
    std::unique_ptr<ZrSqlScriptExecutor, DeleteLater> executor;
    ZrDatabaseConnectionSettings settings;
    QString toolPath;
    bool stopRequested = false;
    bool errorNoted = false;
    bool running = false;
};

ZrConcurrentSqlScriptUpdater::ZrConcurrentSqlScriptUpdater(const ZrDatabaseConnectionSettings &settings,
                                                           const QString &toolPath, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ZrConcurrentSqlScriptUpdaterPrivate>(settings, toolPath))
{
    // Queued connections can copy a ZrVersion argument only if its type is registered by name.
    qRegisterMetaType<ZrVersion>("ZrVersion");
}

ZrConcurrentSqlScriptUpdater::~ZrConcurrentSqlScriptUpdater()
{
    stop();
    // The executor is a child: the QObject destruction that follows ends a running tool.
    d.reset();
}

void ZrConcurrentSqlScriptUpdater::start(const QList<ZrSqlScriptFile> &given)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConcurrentSqlScriptUpdater::start",
           QStringLiteral("ZrConcurrentSqlScriptUpdater::start()"));
    // A file without a version would throw from a slot of the event loop later: it is left out.
    QList<ZrSqlScriptFile> scripts;
    for (const ZrSqlScriptFile &script : given) {
        try {
            // Called only for its exception; the result is not needed. With three scripts given
            // and one lacking a version, foundRequiredScripts reports 2.
            script.version();
            scripts.append(script);
        } catch (const std::exception &e) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrConcurrentSqlScriptUpdater::start",
                   "Script left out, it has no version: %1", QString::fromLocal8Bit(e.what()));
        }
    }
    // A new start withdraws an earlier stop request, even while a run is in progress.
    d->stopRequested = false;
    emit startedUpdating();
    emit foundRequiredScripts(scripts.size());
    d->queue.append(scripts);
    // The scripts are already queued, so updateScriptFinished() reaches them when their turn
    // comes.
    if (d->running)
        return;
    if (scripts.isEmpty())
        notifyAboutFinish();
    else
        startFirstScript();
}

void ZrConcurrentSqlScriptUpdater::stop()
{
    d->stopRequested = true;
}

bool ZrConcurrentSqlScriptUpdater::isFinished() const
{
    return d->executor && d->executor->isFinished();
}

void ZrConcurrentSqlScriptUpdater::startFirstScript()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConcurrentSqlScriptUpdater::startFirstScript",
           QStringLiteral("ZrConcurrentSqlScriptUpdater::startFirstScript()"));
    // The head is only copied here; it stays in the queue until updateScriptFinished() removes it.
    const ZrSqlScriptFile head = d->queue.first();
    d->executor.reset(
        new ZrSqlScriptExecutor(head.fileInfo().absoluteFilePath(), d->toolPath, d->settings, this));
    // Connected before start(), so no early result is missed. qOverload selects one of several
    // signals with the same name.
    connect(d->executor.get(), qOverload<>(&ZrSqlScriptExecutor::finished), this,
            &ZrConcurrentSqlScriptUpdater::updateScriptFinished);
    connect(d->executor.get(), qOverload<QByteArray, QByteArray>(&ZrSqlScriptExecutor::error), this,
            &ZrConcurrentSqlScriptUpdater::updateScriptError);
    d->executor->start();
    d->running = true;
    emit startedExecutingScript(head.version());
}

void ZrConcurrentSqlScriptUpdater::updateScriptFinished()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConcurrentSqlScriptUpdater::updateScriptFinished",
           QStringLiteral("ZrConcurrentSqlScriptUpdater::updateScriptFinished()"));
    if (!d->queue.isEmpty())
        emit finishedExecutingScript(d->queue.takeFirst().version());
    // A noted error ends the run here even if scripts are still queued.
    if (d->queue.isEmpty() || d->errorNoted)
        notifyAboutFinish();
    else
        startFirstScript();
}

void ZrConcurrentSqlScriptUpdater::updateScriptError(QByteArray standardOutput, QByteArray standardError)
{
    Q_UNUSED(standardOutput)
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConcurrentSqlScriptUpdater::updateScriptError",
           QStringLiteral("ZrConcurrentSqlScriptUpdater::updateScriptError()"));
    // Decodes the tool's bytes into text with the stream's default encoding.
    QTextStream stream(&standardError, QIODevice::ReadOnly);
    const QString message = stream.readAll();
    noteError();
    emit errored(message);
}

void ZrConcurrentSqlScriptUpdater::notifyAboutFinish()
{
    const bool stopRequested = d->stopRequested;
    // Cleared before the signals go out, so a slot that calls start() launches its scripts at once
    // instead of only queueing them.
    d->running = false;
    if (stopRequested)
        emit stoppedUpdating();
    // Emitted for every ending, before the signal that tells success from failure.
    emit finishedUpdating();
    if (d->errorNoted)
        emit finishedUpdatingWithErrors();
    else
        emit finishedUpdatingSuccessfully();
}

void ZrConcurrentSqlScriptUpdater::noteError()
{
    d->errorNoted = true;
}
