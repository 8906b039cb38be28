/*
 * Hands requests directly to the worker object and brings its reports back through queued
 * connections. Synchronous requests report the same way, so their signals arrive only after the
 * call has returned and the event loop runs.
 */
#include "ZrCryptographicHashImpl.h"

ZrCryptographicHashImpl::ZrCryptographicHashImpl(QCryptographicHash::Algorithm algorithm)
    : m_thread(algorithm)
{
    // The thread object now belongs to the thread it manages. That thread's run() has no event
    // loop, so events queued to the object would not be handled during a request.
    m_thread.moveToThread(&m_thread);
    // Queued: every report reaches the caller through its own thread's event loop, in order.
    connect(&m_thread, &ZrCryptographicHashThread::calcHashStarted, this,
            &ZrCryptographicHashImpl::calcHashStarted, Qt::QueuedConnection);
    connect(&m_thread, &ZrCryptographicHashThread::calcHashProgress, this,
            &ZrCryptographicHashImpl::calcHashProgress, Qt::QueuedConnection);
    connect(&m_thread, &ZrCryptographicHashThread::calcHashEnd, this, &ZrCryptographicHashImpl::calcHashEnd,
            Qt::QueuedConnection);
    connect(&m_thread, &ZrCryptographicHashThread::errorMessage, this, &ZrCryptographicHashImpl::errorMessage,
            Qt::QueuedConnection);
    // Connected after the forwarding above, so a receiver of errorMessage still sees the previous
    // text in lastErrorMessage(). When calcHashEnd(false) arrives the new one is stored.
    connect(&m_thread, &ZrCryptographicHashThread::errorMessage, this,
            &ZrCryptographicHashImpl::setErrorMessage, Qt::QueuedConnection);
}

void ZrCryptographicHashImpl::hashFileAsync(const QString &path, int chunkSize)
{
    m_thread.hashFileAsync(path, chunkSize);
}

QByteArray ZrCryptographicHashImpl::hashFileSync(const QString &path, int chunkSize)
{
    return m_thread.hashFileSync(path, chunkSize);
}

void ZrCryptographicHashImpl::hashBinaryAsync(const QByteArray &data)
{
    m_thread.hashBinaryAsync(data);
}

QByteArray ZrCryptographicHashImpl::hashBinarySync(const QByteArray &data)
{
    return m_thread.hashBinarySync(data);
}

QByteArray ZrCryptographicHashImpl::resultAsHex() const
{
    return m_thread.resultAsHex();
}

void ZrCryptographicHashImpl::setErrorMessage(const QString &message)
{
    m_lastError = message;
}
