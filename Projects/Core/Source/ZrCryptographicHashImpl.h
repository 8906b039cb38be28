/*
 * Joins the public hash object to its worker: requests pass down as direct calls, while results
 * come back as signals that are repeated upwards.
 */
#pragma once

#include "ZrCryptographicHashThread.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QObject>
#include <QString>

// Lives in the thread that created the hash object and receives the worker's reports there.
class ZrCryptographicHashImpl : public QObject
{
    Q_OBJECT

public:
    explicit ZrCryptographicHashImpl(QCryptographicHash::Algorithm algorithm);

    void hashFileAsync(const QString &path, int chunkSize);
    QByteArray hashFileSync(const QString &path, int chunkSize);
    void hashBinaryAsync(const QByteArray &data);
    QByteArray hashBinarySync(const QByteArray &data);
    QByteArray resultAsHex() const;
    const QString &lastErrorMessage() const { return m_lastError; }

signals:
    void calcHashStarted(int aSize);
    void calcHashProgress(int aCurrentByte);
    void calcHashEnd(bool aSuccessfull);
    void errorMessage(const QString &aErrorMessage);

public slots:
    void setErrorMessage(const QString &message);

private:
    // Held by value, so destroying this object blocks until a running request has ended.
    ZrCryptographicHashThread m_thread;
    // Written only by setErrorMessage(); a later success does not clear it.
    QString m_lastError;
};
