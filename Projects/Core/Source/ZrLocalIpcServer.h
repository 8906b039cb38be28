#pragma once

#include "ZrCoreExport.h"

#include "ZrAppType.h"

#include <QDataStream>
#include <QMap>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class QLocalServer;
class QLocalSocket;

// The marker that ends every request: a variant of the user type "ZrIpcEof".
class ZRCORE_EXPORT ZrIpcEof
{
public:
    qint32 value = 0;
};

ZRCORE_EXPORT QDataStream &operator<<(QDataStream &stream, const ZrIpcEof &eof);
ZRCORE_EXPORT QDataStream &operator>>(QDataStream &stream, ZrIpcEof &eof);

Q_DECLARE_METATYPE(ZrIpcEof)

// The request being served.
struct ZrLocalIpcRequest
{
    QLocalSocket *socket = nullptr;
    QString objectName;
    QString function;
    QVariantList arguments;
};

// The local IPC server of a program: publishes named QObjects to the other programs of the
// same installation and user, and calls theirs. Programs of one kind form a group whose master
// listens on the group's fixed name; the others listen on numbered names and register with it.
// The sockets live in a folder only the user can enter; peers of another user are refused.
class ZRCORE_EXPORT ZrLocalIpcServer : public QObject
{
    Q_OBJECT

public:
    // The largest frame either side accepts, length field excluded.
    static constexpr qint32 kMaxFrameSize = 16 * 1024 * 1024;
    // Answered in place of a result when a request announces a length outside 0..kMaxFrameSize.
    static constexpr qint32 kFrameTooLarge = -6;

    ZrLocalIpcServer(const QStringList &arguments, ZrAppType appType, const QString &configFilePath,
                     const QString &loginKey);
    ~ZrLocalIpcServer() override;

    QString masterServerName(ZrAppType type) const;
    QString serverName() const;
    bool isMaster() const;
    bool registerObject(QObject &object, const QString &name);

    QVariant call(ZrAppType target, const QString &objectName, const QString &function,
                  const QVariantList &arguments, bool noStart, bool skipResult);
    void handleTicket();
    static QString programName(ZrAppType type);

    // The folder of the sockets: the user's private run-time folder "zr-ipc"
    // (ZrSystemInfo::privateRuntimeFolder); empty when there is none.
    static QString socketFolder();

    // Shortens the 200 ms slices of every wait for bytes, so tests need not wait minutes.
    static void setWaitSliceForTesting(int milliseconds);

public slots:
    void onCallRequested(ZrAppType aProcess, const QString &aObjectName, const QString &aFunctionSignature,
                         const QVariant &aParam1);

signals:
    void serverStarted(const QString &aServerName, bool aIsMaster);
    void slaveRegistered(const QString &aSlaveName);
    void error(const QString &aErrorMessage);
    void debug(const QString &aMessage);

protected slots:
    void dispatchCall(const QString &aObjectName, const QString &aFunction, QVariant *aResult,
                      const QVariantList &aParameters);

protected:
    QVariant call(QLocalSocket &socket, const QString &objectName, const QString &function,
                  const QVariantList &arguments, bool skipResult);

private slots:
    void setServerInfo(const QString &aServerName, bool aIsMaster);
    void registerSlave(const QString &aServerName);
    bool unregisterSlave(const QString &aServerName);
    void becomeMaster();
    void becomeMasterImpl();
    void noop();
    void createRequest();
    void handleRequest(const QString &aServerName, int aTicketId);
    void removeTickets();

private:
    struct Incoming;

    int readRequest(ZrLocalIpcRequest &request, const QByteArray &payload);
    void serveIncoming(QLocalSocket *socket, Incoming &incoming);
    void finishIncoming(QLocalSocket *socket, Incoming &incoming, qint32 status);
    bool listenOn(const QString &name);
    bool connectTo(QLocalSocket &socket, const QString &name, int timeoutMs) const;

    QLocalServer *server = nullptr;
    QString configFilePath;
    QString ticket;
    qint32 ticketCounter = 0;
    QSet<qint32> pendingTickets;
    QMap<qint32, QString> ticketServers;
    bool master = false;
    QString databaseHash;
    QString loginKey;
    QString announcedName;
    ZrAppType appType;
    QMap<QString, QObject *> objects;
    QStringList slaves;
    QMutex exchangeLock;
};
