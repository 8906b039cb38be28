/*
 * Hashes one file or byte array at a time, either in run() on the worker thread or directly in the
 * calling thread. Both ways store the request in the same members and share one hash state, so
 * each request first waits for a running one. A request ends with exactly one calcHashEnd,
 * preceded by errorMessage if it failed.
 */
#include "ZrCryptographicHashThread.h"

#include "ZrLogger.h"

#include <QElapsedTimer>

#include <algorithm>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

namespace {

constexpr qint64 kDefaultChunkSize = 64 * 1024;
// Bounds the read buffer; a larger chunk size is read in steps of this size.
constexpr qint64 kMaximumChunkSize = 16 * 1024 * 1024;
constexpr qint64 kProgressIntervalMs = 500;

// Sizes and positions travel in the signals as the low 32 bits of the 64-bit value.
int low32Bits(qint64 value)
{
    // 3 GiB arrives as -1073741824, which a cast to quint32 turns back into 3221225472. 5 GiB
    // arrives as 1073741824, the same as 1 GiB.
    return static_cast<int>(static_cast<quint32>(static_cast<quint64>(value) & 0xFFFFFFFFu));
}

} // namespace

ZrCryptographicHashThread::ZrCryptographicHashThread(QCryptographicHash::Algorithm algorithm)
    : m_hash(algorithm)
{
}

ZrCryptographicHashThread::~ZrCryptographicHashThread()
{
    // Qt aborts the program when a QThread is destroyed while running. Without a running request
    // this returns at once.
    wait();
}

void ZrCryptographicHashThread::hashFileAsync(const QString &path, int chunkSize)
{
    waitForRunningRequest("ZrCryptographicHashThread::hashFileAsync");
    // Has to precede start(), as run() reads these members.
    setFileRequest(path, chunkSize);
    start(QThread::InheritPriority);
}

QByteArray ZrCryptographicHashThread::hashFileSync(const QString &path, int chunkSize)
{
    waitForRunningRequest("ZrCryptographicHashThread::hashFileSync");
    setFileRequest(path, chunkSize);
    // Runs in the calling thread and blocks it; run() is not involved, but the signals are emitted
    // all the same.
    return hashFile() ? resultAsHex() : QByteArray();
}

void ZrCryptographicHashThread::hashBinaryAsync(const QByteArray &data)
{
    waitForRunningRequest("ZrCryptographicHashThread::hashBinaryAsync");
    setBinaryRequest(data);
    start(QThread::InheritPriority);
}

QByteArray ZrCryptographicHashThread::hashBinarySync(const QByteArray &data)
{
    waitForRunningRequest("ZrCryptographicHashThread::hashBinarySync");
    setBinaryRequest(data);
    return hashBinary() ? resultAsHex() : QByteArray();
}

// Meaningful only after a success: a failed file request can leave the digest of the part read so
// far.
QByteArray ZrCryptographicHashThread::resultAsHex() const
{
    return m_hash.result().toHex();
}

// Releases the file or buffer before reporting, and sends the message before calcHashEnd(false) so
// that receivers know the reason when the end arrives.
void ZrCryptographicHashThread::error(const QString &message)
{
    if (m_fileMode) {
        if (m_file.isOpen())
            m_file.close();
    } else {
        m_buffer.clear();
    }
    ZR_LOG(s_logger, ZrLogger::Warning, "ZrCryptographicHashThread::error", "Hashing failed: %1", message);
    emit errorMessage(message);
    emit calcHashEnd(false);
}

void ZrCryptographicHashThread::run()
{
    if (m_fileMode)
        hashFile();
    else
        hashBinary();
}

// The parameters of a request are written while no worker runs; a request must not change
// the one that is running.
void ZrCryptographicHashThread::waitForRunningRequest(const char *function)
{
    if (!isRunning())
        return;
    ZR_LOG(s_logger, ZrLogger::Info, function, "A hash is still running; the new request waits for its end");
    // Blocks the caller. This can happen briefly even after calcHashEnd, which is emitted before
    // run() returns.
    wait();
}

void ZrCryptographicHashThread::setFileRequest(const QString &path, int chunkSize)
{
    m_fileMode = true;
    m_file.setFileName(path);
    m_chunkSize = chunkSize;
}

void ZrCryptographicHashThread::setBinaryRequest(const QByteArray &data)
{
    m_fileMode = false;
    // Shares the data by Qt's implicit sharing; a later change to the caller's array does not
    // affect the hash.
    m_buffer = data;
}

bool ZrCryptographicHashThread::hashFile()
{
    m_hash.reset();
    const QString name = m_file.fileName();
    if (!m_file.exists()) {
        error(tr("File '%1' doesn`t exist.").arg(name));
        return false;
    }
    if (!m_file.open(QIODevice::ReadOnly)) {
        error(tr("Can't read file '%1'.").arg(name));
        return false;
    }
    const qint64 size = m_file.size();
    emit calcHashStarted(low32Bits(size));

    // A request for 100 MiB reads 16 MiB at a time, and 0 reads 64 KiB. The digest does not depend
    // on the chunk size.
    const qint64 chunkSize = m_chunkSize > 0 ? std::min(m_chunkSize, kMaximumChunkSize) : kDefaultChunkSize;
    QByteArray chunk(static_cast<int>(chunkSize), Qt::Uninitialized);
    QElapsedTimer timer;
    timer.start();
    qint64 position = 0;
    while (!m_file.atEnd()) {
        const qint64 read = m_file.read(chunk.data(), chunkSize);
        // A read error or a file that shrank: the position check below reports it. Without
        // this the loop would not end, as the file may still claim its former size.
        if (read <= 0)
            break;
        m_hash.addData(chunk.constData(), static_cast<int>(read));
        position = m_file.pos();
        // At most about two reports a second; a file finished within half a second sends none.
        if (timer.elapsed() > kProgressIntervalMs) {
            emit calcHashProgress(low32Bits(position));
            timer.restart();
        }
    }
    // The size was taken at opening, so a file that shrank or grew meanwhile fails here. An empty
    // file passes with 0 equal to 0 and yields the digest of no data.
    if (position != size) {
        error(tr("Can't read complete file '%1'.").arg(name));
        return false;
    }
    emit calcHashEnd(true);
    m_file.close();
    return true;
}

bool ZrCryptographicHashThread::hashBinary()
{
    emit calcHashStarted(m_buffer.size());
    m_hash.reset();
    // Null is not the same as empty: a non-null array of length 0 is hashed normally. A null one
    // has already sent calcHashStarted(0) by now.
    if (m_buffer.isNull()) {
        error(tr("Buffer is not valid!"));
        return false;
    }
    m_hash.addData(m_buffer);
    emit calcHashEnd(true);
    // Drops this object's reference, so large data is not held until the next request.
    m_buffer.clear();
    return true;
}
