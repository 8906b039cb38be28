#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QThread>

// Holds the hash state and hashes a file or a byte array, either in its own thread (the
// asynchronous requests) or on the caller's thread (the synchronous ones).
class ZrCryptographicHashThread : public QThread
{
    Q_OBJECT

public:
    explicit ZrCryptographicHashThread(QCryptographicHash::Algorithm algorithm);
    // Waits without time limit for a running hash to end.
    ~ZrCryptographicHashThread() override;

    void hashFileAsync(const QString &path, int chunkSize);
    QByteArray hashFileSync(const QString &path, int chunkSize);
    void hashBinaryAsync(const QByteArray &data);
    QByteArray hashBinarySync(const QByteArray &data);
    QByteArray resultAsHex() const;

signals:
    void calcHashStarted(int aSize);
    void calcHashProgress(int aCurrentByte);
    void calcHashEnd(bool aSuccessfull);
    void errorMessage(const QString &aErrorMessage);

public slots:
    // Closes the file or drops the buffer, then reports the failure.
    void error(const QString &message);

protected:
    void run() override;

private:
    void waitForRunningRequest(const char *function);
    void setFileRequest(const QString &path, int chunkSize);
    void setBinaryRequest(const QByteArray &data);
    bool hashFile();
    bool hashBinary();

    QCryptographicHash m_hash;
    qint64 m_chunkSize = 0;
    bool m_fileMode = false;
    QFile m_file;
    QByteArray m_buffer;
};
