/*
 * Forwards each request to the implementation object and repeats its signals as its own, which
 * keeps the worker thread out of the public header.
 */
#include "ZrCryptographicHash.h"

#include "ZrCryptographicHashImpl.h"

// The cast works because each enumerator takes its value from Qt's own enumeration.
ZrCryptographicHash::ZrCryptographicHash(ZrHashAlgorithm algorithm)
    : m_impl(std::make_unique<ZrCryptographicHashImpl>(static_cast<QCryptographicHash::Algorithm>(algorithm)))
{
    connect(m_impl.get(), &ZrCryptographicHashImpl::calcHashStarted, this, &ZrCryptographicHash::calcHashStarted);
    connect(m_impl.get(), &ZrCryptographicHashImpl::calcHashProgress, this,
            &ZrCryptographicHash::calcHashProgress);
    connect(m_impl.get(), &ZrCryptographicHashImpl::calcHashEnd, this, &ZrCryptographicHash::calcHashEnd);
    connect(m_impl.get(), &ZrCryptographicHashImpl::errorMessage, this, &ZrCryptographicHash::errorMessage);
}

// Defined here because unique_ptr needs the complete implementation type to delete it.
ZrCryptographicHash::~ZrCryptographicHash() = default;

void ZrCryptographicHash::hashFileAsync(const QString &path, int chunkSize)
{
    m_impl->hashFileAsync(path, chunkSize);
}

QByteArray ZrCryptographicHash::hashFileSync(const QString &path, int chunkSize)
{
    return m_impl->hashFileSync(path, chunkSize);
}

void ZrCryptographicHash::hashBinaryAsync(const QByteArray &data)
{
    m_impl->hashBinaryAsync(data);
}

QByteArray ZrCryptographicHash::hashBinarySync(const QByteArray &data)
{
    return m_impl->hashBinarySync(data);
}

// Reads the state the worker writes, so after an asynchronous request call it only once
// calcHashEnd has arrived.
QByteArray ZrCryptographicHash::resultAsHex()
{
    return m_impl->resultAsHex();
}

const QString &ZrCryptographicHash::lastErrorMessage() const
{
    return m_impl->lastErrorMessage();
}
