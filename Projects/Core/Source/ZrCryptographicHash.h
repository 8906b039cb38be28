#pragma once

#include "ZrCoreExport.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QObject>
#include <QString>

#include <memory>

class ZrCryptographicHashImpl;

// Digest of a file or a byte array as lower-case hexadecimal text. The asynchronous requests run
// on a worker thread of the object and report through the signals, which reach the caller through
// the event loop of the thread that created the object. One request at a time: a request made
// while an asynchronous one runs waits for it to end.
class ZRCORE_EXPORT ZrCryptographicHash : public QObject
{
    Q_OBJECT

public:
    enum ZrHashAlgorithm {
        Md4 = QCryptographicHash::Md4,
        Md5 = QCryptographicHash::Md5,
        Sha1 = QCryptographicHash::Sha1,
        Sha224 = QCryptographicHash::Sha224,
        Sha256 = QCryptographicHash::Sha256,
        Sha384 = QCryptographicHash::Sha384,
        Sha512 = QCryptographicHash::Sha512,
        Keccak_224 = QCryptographicHash::Keccak_224,
        Keccak_256 = QCryptographicHash::Keccak_256,
        Keccak_384 = QCryptographicHash::Keccak_384,
        Keccak_512 = QCryptographicHash::Keccak_512,
        RealSha3_224 = QCryptographicHash::RealSha3_224,
        RealSha3_256 = QCryptographicHash::RealSha3_256,
        RealSha3_384 = QCryptographicHash::RealSha3_384,
        RealSha3_512 = QCryptographicHash::RealSha3_512,
        Sha3_224 = RealSha3_224,
        Sha3_256 = RealSha3_256,
        Sha3_384 = RealSha3_384,
        Sha3_512 = RealSha3_512
    };

    explicit ZrCryptographicHash(ZrHashAlgorithm algorithm = Md5);
    // Waits for a running hash to end.
    ~ZrCryptographicHash() override;

    // A chunk size of 0 or less reads in chunks of a default size.
    void hashFileAsync(const QString &path, int chunkSize);
    // The digest, or an empty result when the file could not be read completely.
    QByteArray hashFileSync(const QString &path, int chunkSize);
    void hashBinaryAsync(const QByteArray &data);
    // The digest, or an empty result for a null array.
    QByteArray hashBinarySync(const QByteArray &data);
    QByteArray resultAsHex();
    const QString &lastErrorMessage() const;

signals:
    void calcHashStarted(int aSize);
    void calcHashProgress(int aCurrentByte);
    void calcHashEnd(bool aSuccessfull);
    void errorMessage(const QString &aErrorMessage);

private:
    std::unique_ptr<ZrCryptographicHashImpl> m_impl;
};
