/*
 * Lets programs of one user call each other's QObject methods over local sockets. For each program
 * type, database and login key one process listens on a name that callers can work out, the
 * master; further ones take numbered names and register with it as slaves. Outgoing calls go
 * through call, which starts the target program if need be and waits for it to report back with a
 * ticket. Incoming connections run from createRequest through serveIncoming and readRequest to
 * dispatchCall, which invokes the method by its signature. A connection carries one request and
 * one reply.
 */
#include "ZrLocalIpcServer.h"

#include "ZrCorvellaConfigFile.h"
#include "ZrProcessWaiterThread.h"
#include "ZrSystemInfo.h"
#include "ZrWaiting.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include <sys/socket.h>
#include <unistd.h>

// Frames: a 32-bit length in native (little-endian) order, then a QDataStream payload.
// Request: QString object, QString signature, qint32 n, n QVariants, QVariant(ZrIpcEof).
// Reply: one QVariant.

namespace {

// The names in Ms are whole waits; those in Slices count waits of g_sliceMs each.
constexpr int kConnectWaitMs = 1000;
constexpr int kCallConnectWaitMs = 3000;
constexpr int kLongWaitMs = 30000;
constexpr int kTicketWaitMs = 120000;
constexpr int kLengthSlices = 10000;
constexpr int kPayloadSlices = 600;
constexpr int kReplyLengthSlices = 10;
constexpr int kReplyPayloadSlices = 5;
constexpr int kNames = 20;

// Read afresh at each wait, and atomic because calls may come from different threads.
std::atomic<int> g_sliceMs {200};

const QString kThis = QStringLiteral("this");

// A QVariant holding ZrIpcEof can only be streamed once the type and its stream operators are
// registered, so the constructor does this before any request is written or read.
void registerEofType()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<ZrIpcEof>("ZrIpcEof");
        qRegisterMetaTypeStreamOperators<ZrIpcEof>("ZrIpcEof");
    });
}

// Asks the kernel for the user id of the process at the other end. A bad descriptor or a failed
// query counts as another user.
bool peerIsSameUser(qintptr descriptor)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (descriptor < 0
        || ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

// A payload of 5 bytes becomes 9: the length 5 in four bytes, then the payload.
QByteArray frame(const QByteArray &payload)
{
    const qint32 length = payload.size();
    QByteArray out(reinterpret_cast<const char *>(&length), sizeof length);
    out += payload;
    return out;
}

// Even an invalid QVariant streams at least its type number, so a reply frame never has length 0.
// The reading side can therefore treat 0 as no reply.
QByteArray variantFrame(const QVariant &value)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << value;
    return frame(payload);
}

// The marker at the end lets readRequest tell a complete request from one whose argument count
// does not fit its contents.
QByteArray requestPayload(const QString &objectName, const QString &function, const QVariantList &arguments)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << objectName << function << qint32(arguments.size());
    for (const QVariant &argument : arguments)
        stream << argument;
    stream << QVariant::fromValue(ZrIpcEof());
    return payload;
}

// Waits in slices until the socket holds bytes; false when they did not come. A negative
// slice count waits without limit.
bool waitForBytes(QLocalSocket &socket, qint64 bytes, int slices)
{
    // The test is i > slices, so 10 slices allow 11 waits, or 2.2 s at 200 ms each. A wait also
    // ends when some bytes arrive, which uses up its slice. Once the peer has hung up no more can
    // come, but bytes already received still count in the result.
    for (int i = 0; socket.bytesAvailable() < bytes; ++i) {
        if (slices >= 0 && i > slices)
            break;
        if (!socket.waitForReadyRead(slices < 0 ? -1 : g_sliceMs.load())
            && socket.state() != QLocalSocket::ConnectedState)
            break;
    }
    return socket.bytesAvailable() >= bytes;
}

// Waiting is only done while still connected or closing; a socket that closed at once is already
// unconnected, and there is nothing to wait for.
void disconnectAndWait(QLocalSocket &socket, int timeoutMs)
{
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
}

} // namespace

QDataStream &operator<<(QDataStream &stream, const ZrIpcEof &eof)
{
    return stream << eof.value;
}

QDataStream &operator>>(QDataStream &stream, ZrIpcEof &eof)
{
    return stream >> eof.value;
}

// The state of a request being read; it lives as long as its socket.
struct ZrLocalIpcServer::Incoming
{
    QTimer timer;
    // -1 until the four length bytes have been read; afterwards the number of payload bytes to
    // wait for.
    qint32 length = -1;
    // Set once the request is being answered or has been refused, so later bytes or a late timer
    // do not start it again.
    bool done = false;
};

// Picks a free socket name, listens on it and announces the result. The names are tried in order,
// the master name first, then with -1 up to -19 added; a name on which nobody answers is taken as
// free. If all 20 are served, no server is made and the process is not master.
ZrLocalIpcServer::ZrLocalIpcServer(const QStringList &arguments, ZrAppType appType, const QString &configFilePath,
                                   const QString &loginKey)
    : QObject(nullptr)
    , configFilePath(configFilePath)
    , loginKey(loginKey)
    , appType(appType)
{
    registerEofType();
    ZrCorvellaConfigFile config;
    if (config.open(configFilePath)) {
        // The path is put in upper case before hashing, so spellings that differ only in case lead
        // to the same socket names.
        const QByteArray path = QDir::toNativeSeparators(config.mainDbPath()).toUpper().toUtf8();
        databaseHash = QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Md5).toHex());
    }

    // Makes this server's own slots callable under the name "this", which the master and slave
    // messages and the ticket replies rely on.
    registerObject(*this, kThis);

    // "/IpcTicket=<value>": the first argument whose part before '=' names the switch.
    for (const QString &argument : arguments) {
        const int equals = argument.indexOf(QLatin1Char('='));
        if (equals >= 0
            && argument.left(equals).trimmed().compare(QLatin1String("/IpcTicket"), Qt::CaseInsensitive) == 0) {
            ticket = argument.mid(equals + 1);
            break;
        }
    }

    const QString masterName = masterServerName(appType);
    QString chosen;
    for (int i = 0; i < kNames; ++i) {
        const QString name = i == 0 ? masterName : QStringLiteral("%1-%2").arg(masterName).arg(i);
        QLocalSocket socket;
        if (!connectTo(socket, name, kConnectWaitMs)) {
            chosen = name;
            break;
        }
        // Someone serves the name: ping it, so it sees one well-formed request.
        socket.write(frame(requestPayload(kThis, QStringLiteral("noop()"), {})));
        socket.flush();
        // With 200 ms slices this is 150 slices, about 30 s. The reply is awaited but its content
        // is not used.
        if (waitForBytes(socket, 4, kLongWaitMs / g_sliceMs.load())) {
            qint32 length = 0;
            socket.read(reinterpret_cast<char *>(&length), sizeof length);
            if (length > 0 && length <= kMaxFrameSize)
                waitForBytes(socket, length, kLongWaitMs / g_sliceMs.load());
        }
        disconnectAndWait(socket, kLongWaitMs);
    }

    if (!chosen.isEmpty())
        listenOn(chosen);
    // serverName is empty when listening failed, so a process without a socket does not take
    // itself for the master.
    master = masterName.compare(serverName(), Qt::CaseInsensitive) == 0;
    setServerInfo(serverName(), master);
    // Comes after listening, because the ticket reply tells the caller the name under which this
    // server can be reached.
    handleTicket();
}

// A slave signs off at its master. A master hands its role to the first slave that answers: it
// registers the remaining slaves there and then tells it to become master. With slaves A, B and C,
// where A is dead, B is told of C and then promoted.
ZrLocalIpcServer::~ZrLocalIpcServer()
{
    const QString name = serverName();
    // Closed before the handover, so the master name is free when the successor starts to listen
    // on it.
    if (server) {
        server->close();
        delete server;
        server = nullptr;
    }
    if (master) {
        while (!slaves.isEmpty()) {
            // Taken off the list, so the new master is not registered as a slave of its own, and a
            // dead candidate is not passed on.
            const QString candidate = slaves.takeFirst();
            QLocalSocket probe;
            if (!connectTo(probe, candidate, kConnectWaitMs)) {
                emit debug(tr("New master %1 is not available, trying next one.").arg(candidate));
                continue;
            }
            emit debug(tr("Successfully connected to new master %1").arg(candidate));
            // One request per connection: the probe carries the first registration.
            bool first = true;
            for (const QString &slave : qAsConst(slaves)) {
                QLocalSocket fresh;
                QLocalSocket &socket = first ? probe : fresh;
                if (first || connectTo(fresh, candidate, kConnectWaitMs)) {
                    call(socket, kThis, QStringLiteral("registerSlave(QString)"), {slave}, false);
                    disconnectAndWait(socket, kLongWaitMs);
                }
                first = false;
                emit debug(tr("Moved ownership of slave %1 to %2").arg(slave, candidate));
            }
            // With no other slaves the probe is still unused and carries this request; otherwise a
            // new connection is needed.
            QLocalSocket fresh;
            QLocalSocket &socket = first ? probe : fresh;
            if (first || connectTo(fresh, candidate, kConnectWaitMs)) {
                call(socket, kThis, QStringLiteral("becomeMaster()"), {}, false);
                disconnectAndWait(socket, -1);
            }
            emit debug(tr("Made %1 the new master").arg(candidate));
            break;
        }
    } else {
        // noStart is true, so leaving does not start a program merely to sign off from it.
        call(appType, kThis, QStringLiteral("unregisterSlave(QString)"), {name}, true, false);
        emit debug(tr("Unregistered from master"));
    }
}

// Builds the name from the program type, the database hash and the login key, so that two
// processes agreeing on these find each other without a lookup. For Cad with hash H and key 7 the
// file is CorvellaCAD-H-7; without a key it is CorvellaCAD-H. Types not listed share the
// CorvellaGeneric name.
QString ZrLocalIpcServer::masterServerName(ZrAppType type) const
{
    const QString suffix = loginKey.isEmpty() ? QString() : QStringLiteral("-%1").arg(loginKey);
    QString pattern;
    switch (type) {
    case ZrAppType::Roradi:
        pattern = QStringLiteral("CorvellaRoradi.org-%1%2");
        break;
    case ZrAppType::Cad:
        pattern = QStringLiteral("CorvellaCAD-%1%2");
        break;
    case ZrAppType::Notifier:
        pattern = QStringLiteral("CorvellaNotifier-%1%2");
        break;
    default:
        pattern = QStringLiteral("CorvellaGeneric-%1%2");
        break;
    }
    // Two single substitutions, so a '%' in the hash part cannot capture the suffix.
    return socketFolder() + QLatin1Char('/') + pattern.arg(databaseHash).arg(suffix);
}

QString ZrLocalIpcServer::socketFolder()
{
    return ZrSystemInfo::privateRuntimeFolder(QStringLiteral("zr-ipc")).value_or(QString());
}

// Shortens or stretches the sliced waits of the whole process: at 20 ms the 11 waits for a reply's
// length take 220 ms at most instead of 2200. Zero or less restores 200.
void ZrLocalIpcServer::setWaitSliceForTesting(int milliseconds)
{
    g_sliceMs = milliseconds > 0 ? milliseconds : 200;
}

// Empty whenever nothing is being listened on, also when a server object exists but its listen
// failed.
QString ZrLocalIpcServer::serverName() const
{
    return server && server->isListening() ? server->fullServerName() : QString();
}

bool ZrLocalIpcServer::isMaster() const
{
    return master;
}

// Makes the object callable under the name, or under its objectName if none is given; with neither
// it returns false. An object registered later under the same name is found in place of the
// earlier one.
bool ZrLocalIpcServer::registerObject(QObject &object, const QString &name)
{
    const QString key = name.isEmpty() ? object.objectName() : name;
    if (key.isEmpty())
        return false;
    objects.insert(key, &object);
    // The program may have been started for a call to just this object, in which case the caller
    // can now be told.
    handleTicket();
    return true;
}

// On true the socket is connected to a process of the same user. An empty name fails at once,
// which call relies on when a ticket ended without a server name.
bool ZrLocalIpcServer::connectTo(QLocalSocket &socket, const QString &name, int timeoutMs) const
{
    if (name.isEmpty())
        return false;
    socket.connectToServer(name, QIODevice::ReadWrite);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // The folder admits only this user; a listener of another user is not spoken to.
    if (!peerIsSameUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    return true;
}

// Replaces the current server, so the name served until now is given up even if the new listen
// fails. Returns whether the new name is being served.
bool ZrLocalIpcServer::listenOn(const QString &name)
{
    delete server;
    server = new QLocalServer(nullptr);
    connect(server, &QLocalServer::newConnection, this, &ZrLocalIpcServer::createRequest);
    // Must be set before listen, as the access rights are applied when the socket file is made.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Without a folder the name still starts with '/' and is not empty, so the folder itself is
    // tested.
    if (socketFolder().isEmpty()) {
        emit error(QStringLiteral("The IPC folder is not private to this user: %1").arg(QFileInfo(name).path()));
        return false;
    }
    if (server->listen(name))
        return true;
    // A socket file left by a program that died: nobody answered on it, so it can go.
    if (server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalSocket probe;
        probe.connectToServer(name);
        // Only when no connection comes about is the file removed and listen tried a second time;
        // if someone answers, the file stays and the result is false.
        if (!probe.waitForConnected(kConnectWaitMs)) {
            QLocalServer::removeServer(name);
            return server->listen(name);
        }
    }
    return false;
}

// Records the role and, for a slave, registers with the master, which needs the name to pass its
// role on later. serverStarted comes last, after that exchange.
void ZrLocalIpcServer::setServerInfo(const QString &aServerName, bool aIsMaster)
{
    announcedName = aServerName;
    master = aIsMaster;
    if (!master)
        call(appType, kThis, QStringLiteral("registerSlave(QString)"), {serverName()}, false, false);
    emit serverStarted(announcedName, master);
}

// The list order is the order of succession, as the destructor tries the first entry first. A name
// registered twice is held twice, and unregisterSlave removes one entry per call.
void ZrLocalIpcServer::registerSlave(const QString &aServerName)
{
    emit debug(QStringLiteral("Registered slave ") + aServerName);
    slaves.append(aServerName);
    emit slaveRegistered(aServerName);
}

bool ZrLocalIpcServer::unregisterSlave(const QString &aServerName)
{
    for (int i = 0; i < slaves.size(); ++i) {
        if (slaves.at(i).compare(aServerName, Qt::CaseInsensitive) == 0) {
            slaves.removeAt(i);
            emit debug(QStringLiteral("Unegistering client \"%1\"").arg(aServerName));
            return true;
        }
    }
    emit debug(QStringLiteral("Client \"%1\" not found for unregistering").arg(aServerName));
    return false;
}

// Deferred to the event loop, because becomeMasterImpl deletes the server and with it the socket
// on which this very request is still to be answered.
void ZrLocalIpcServer::becomeMaster()
{
    QTimer::singleShot(0, this, &ZrLocalIpcServer::becomeMasterImpl);
}

void ZrLocalIpcServer::becomeMasterImpl()
{
    emit debug(tr("Received request to become the new MASTER"));
    const QString name = masterServerName(appType);
    // The role is taken only if the master name could be listened on.
    master = listenOn(name);
    emit debug(tr("This process is now the new master at %1").arg(name));
}

// Target of the constructor's ping; it changes nothing.
void ZrLocalIpcServer::noop()
{
    emit debug(QStringLiteral("noop()"));
}

void ZrLocalIpcServer::createRequest()
{
    QLocalSocket *socket = server ? server->nextPendingConnection() : nullptr;
    if (!socket)
        return;
    // Deletes the socket once the peer or finishIncoming has closed the connection.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsSameUser(socket->socketDescriptor())) {
        emit debug(QStringLiteral("Refused a connection of another user"));
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Requests are read as their bytes arrive, so a slow or silent peer never blocks the thread.
    auto incoming = std::make_shared<Incoming>();
    incoming->timer.setSingleShot(true);
    // Time limit for the length: 10001 slices of 200 ms, about 2000 s. serveIncoming sets a
    // shorter one once the length is known.
    incoming->timer.setInterval((kLengthSlices + 1) * g_sliceMs.load());
    // The lambda holds the Incoming that owns the timer. Having the socket as context breaks this
    // ring: when the socket is destroyed the connection goes, and the Incoming is released.
    connect(&incoming->timer, &QTimer::timeout, socket, [this, socket, incoming] {
        finishIncoming(socket, *incoming, incoming->length < 0 ? -2 : -4);
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, incoming] { serveIncoming(socket, *incoming); });
    incoming->timer.start();
    // Bytes may have arrived before readyRead was connected, and no further signal would report
    // them.
    serveIncoming(socket, *incoming);
}

// Runs each time bytes arrive and goes on where the last run stopped: first the length, then the
// payload, then the call. With too few bytes it returns and waits for the next readyRead. A length
// of 0 is let through and is then refused by readRequest, as its stream holds nothing.
void ZrLocalIpcServer::serveIncoming(QLocalSocket *socket, Incoming &incoming)
{
    if (incoming.done)
        return;
    if (incoming.length < 0) {
        if (socket->bytesAvailable() < 4)
            return;
        qint32 length = 0;
        if (socket->read(reinterpret_cast<char *>(&length), sizeof length) != sizeof length) {
            finishIncoming(socket, incoming, -3);
            return;
        }
        if (length < 0 || length > kMaxFrameSize) {
            emit debug(QStringLiteral("Refused a request frame, Length: %1").arg(length));
            finishIncoming(socket, incoming, kFrameTooLarge);
            return;
        }
        incoming.length = length;
        // Restarts the timer with the limit for the payload: 601 slices, about 120 s at 200 ms.
        incoming.timer.start((kPayloadSlices + 1) * g_sliceMs.load());
    }
    if (socket->bytesAvailable() < incoming.length)
        return;
    // Set before the call is made, since the called method may process events, and readyRead could
    // then enter here again.
    incoming.done = true;
    incoming.timer.stop();
    const QByteArray payload = socket->read(incoming.length);
    if (payload.size() != incoming.length) {
        finishIncoming(socket, incoming, -5);
        return;
    }
    // The socket may be gone after the call, and the Incoming with it, so neither is touched
    // unless the guard still holds.
    QPointer<QLocalSocket> guard(socket);
    ZrLocalIpcRequest request;
    request.socket = socket;
    const int status = readRequest(request, payload);
    if (guard)
        finishIncoming(socket, incoming, status);
}

// Ends the exchange. Status 0 means that readRequest has already written the reply; another status
// is sent as an int in place of a result. If the peer has left, nothing is written.
void ZrLocalIpcServer::finishIncoming(QLocalSocket *socket, Incoming &incoming, qint32 status)
{
    incoming.done = true;
    incoming.timer.stop();
    if (socket->state() != QLocalSocket::ConnectedState)
        return;
    if (status != 0)
        socket->write(variantFrame(QVariant(int(status))));
    socket->flush();
    socket->disconnectFromServer();
}

// Decodes the payload, makes the call and writes its result. Returns 0 after the call, or -1
// without calling anything if the payload is malformed.
int ZrLocalIpcServer::readRequest(ZrLocalIpcRequest &request, const QByteArray &payload)
{
    QDataStream stream(payload);
    qint32 count = 0;
    stream >> request.objectName >> request.function >> count;
    // The count comes from the peer. One that is too large reaches the end of the payload, where
    // the stream status stops the loop; a negative one reads no arguments.
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QVariant argument;
        stream >> argument;
        request.arguments.append(argument);
    }
    QVariant marker;
    if (stream.status() == QDataStream::Ok)
        stream >> marker;
    // A wrong count leaves the stream at the wrong place, so what is read here is not the marker
    // and the request is refused.
    if (stream.status() != QDataStream::Ok || qstrcmp(marker.typeName(), "ZrIpcEof") != 0)
        return -1;

    // Guards against the socket being deleted while the method runs; the result is then dropped.
    QPointer<QLocalSocket> socket(request.socket);
    QVariant result;
    dispatchCall(request.objectName, request.function, &result, request.arguments);
    if (socket)
        socket->write(variantFrame(result));
    return 0;
}

// Finds the object by name and the method by signature, fits the arguments to the parameter types
// and invokes it. An unknown object or method gives an invalid result without an error signal; a
// wrong number of arguments, an unregistered type or a failed invoke emits error as well.
void ZrLocalIpcServer::dispatchCall(const QString &aObjectName, const QString &aFunction, QVariant *aResult,
                                    const QVariantList &aParameters)
{
    *aResult = QVariant();
    QObject *object = objects.value(aObjectName);
    if (!object)
        return;
    const QMetaObject *meta = object->metaObject();
    // Qt looks methods up by their normalized form: "handleRequest(const QString &, int)" becomes
    // "handleRequest(QString,int)".
    const QByteArray signature = QMetaObject::normalizedSignature(aFunction.toLocal8Bit().constData());
    const int index = meta->indexOfMethod(signature.constData());
    if (index < 0)
        return;
    const QMetaMethod method = meta->method(index);
    // Only what the object offers to be called: slots and invokable methods, never signals.
    if (method.methodType() != QMetaMethod::Slot && method.methodType() != QMetaMethod::Method)
        return;
    if (method.parameterCount() != aParameters.size()) {
        emit error(tr("Could not call method %1 with %2 parameters. Method takes %3 parameters.")
                       .arg(aFunction)
                       .arg(aParameters.size())
                       .arg(method.parameterCount()));
        return;
    }
    const QString failed = tr("Call to method %1 failed.").arg(QString::fromLatin1(method.methodSignature()));
    // QMetaMethod::invoke takes at most ten arguments.
    constexpr int kMaxArguments = 10;
    if (aParameters.size() > kMaxArguments) {
        emit error(failed);
        return;
    }

    QVariantList converted;
    QList<QByteArray> typeNames;
    for (int i = 0; i < aParameters.size(); ++i) {
        const QByteArray typeName = method.parameterTypes().at(i);
        const int type = QMetaType::type(typeName.constData());
        if (type == QMetaType::UnknownType) {
            emit error(failed);
            return;
        }
        // An argument of another type is converted, and one that cannot be becomes the type's
        // default value. For an int parameter the string "12" arrives as 12 and "abc" as 0.
        QVariant value = aParameters.at(i);
        if (type != QMetaType::QVariant && value.userType() != type)
            value.convert(type);
        if (type != QMetaType::QVariant && value.userType() != type)
            value = QVariant(type, nullptr);
        converted.append(value);
        typeNames.append(typeName);
    }
    // These entries point into converted and typeNames, which are therefore complete by now and
    // must stay unchanged until the invoke. Unused entries stay empty, which invoke takes as the
    // end of the arguments.
    QGenericArgument arguments[kMaxArguments];
    for (int i = 0; i < converted.size(); ++i) {
        // A QVariant parameter takes the variant itself.
        const void *data = QMetaType::type(typeNames.at(i).constData()) == QMetaType::QVariant
            ? static_cast<const void *>(&converted.at(i))
            : converted.at(i).constData();
        arguments[i] = QGenericArgument(typeNames.at(i).constData(), data);
    }

    // Storage for the return value is made only for a known type other than void; otherwise the
    // result stays invalid.
    const int returnType = QMetaType::type(method.typeName());
    void *returned = returnType != QMetaType::Void && returnType != QMetaType::UnknownType
        ? QMetaType::create(returnType)
        : nullptr;
    QGenericReturnArgument returnArgument;
    if (returned)
        returnArgument = QGenericReturnArgument(QMetaType::typeName(returnType), returned);
    // An object living in another thread gets the call queued. Qt refuses that for a method with a
    // return value, and the call then counts as failed.
    const bool ok = method.invoke(object, Qt::AutoConnection, returnArgument, arguments[0], arguments[1],
                                  arguments[2], arguments[3], arguments[4], arguments[5], arguments[6],
                                  arguments[7], arguments[8], arguments[9]);
    if (!ok)
        emit error(failed);
    else if (returned)
        *aResult = returnType == QMetaType::QVariant ? *static_cast<QVariant *>(returned) : QVariant(returnType, returned);
    // The result was copied into aResult above, so the storage can go.
    if (returned)
        QMetaType::destroy(returnType, returned);
}

// Calls a method in the program of the given type and returns its result. The routes are tried in
// order: directly if this process is that master, then the running master's socket, then a newly
// started program unless noStart is set. An invalid QVariant stands for failure as well as for a
// method without a result.
QVariant ZrLocalIpcServer::call(ZrAppType target, const QString &objectName, const QString &function,
                                const QVariantList &arguments, bool noStart, bool skipResult)
{
    ZrWaiting waiting;
    // Going through the own socket would not work: waiting for the reply does not run the event
    // loop that would have to serve the request.
    if (master && target == appType) {
        QVariant result;
        dispatchCall(objectName, function, &result, arguments);
        return result;
    }

    QLocalSocket socket;
    if (connectTo(socket, masterServerName(target), kCallConnectWaitMs)) {
        const QVariant result = call(socket, objectName, function, arguments, skipResult);
        disconnectAndWait(socket, kLongWaitMs);
        return result;
    }
    if (noStart)
        return QVariant();
    if (socket.state() == QLocalSocket::ConnectedState) {
        socket.write(variantFrame(QVariant(QString())));
        disconnectAndWait(socket, kLongWaitMs);
    }

    const qint32 ticketNumber = ++ticketCounter;
    // The ticket reads server:object:number, for example S:notifier:3. The new program's
    // handleTicket wants exactly three parts, so server and object names must hold no colon.
    const QStringList programArguments {
        QStringLiteral("/P=%1").arg(configFilePath),
        QStringLiteral("/IpcTicket=%1:%2:%3").arg(serverName(), objectName).arg(ticketNumber),
    };
    // Entered before the start, so that an early report or exit of the program finds the ticket to
    // remove.
    pendingTickets.insert(ticketNumber);
    const QString program =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/') + programName(target));
    qint64 processId = 0;
    if (!QProcess::startDetached(program, programArguments, QString(), &processId)) {
        emit error(tr("Failed to start application %1.").arg(program));
        return QVariant();
    }

    // The watch ends with this call (its destructor stops it) or with the started program;
    // either way it drops only its own ticket.
    ZrProcessWaiterThread waiter;
    connect(&waiter, &QThread::finished, this, [this, ticketNumber] { pendingTickets.remove(ticketNumber); });
    waiter.watchProcess(processId);

    // Sleeps in the event loop between passes; the timer wakes it to look at the clock.
    QTimer wake;
    wake.start(50);
    QElapsedTimer elapsed;
    elapsed.start();
    bool timedOut = false;
    for (;;) {
        // The ticket goes when the program reports through handleRequest, or when it ends. Only a
        // report leaves a name in ticketServers; otherwise the name is empty, connectTo refuses it
        // and the call returns an invalid QVariant.
        if (!pendingTickets.contains(ticketNumber)) {
            if (timedOut)
                break;
            QLocalSocket started;
            if (!connectTo(started, ticketServers.value(ticketNumber), kLongWaitMs))
                return QVariant();
            const QVariant result = call(started, objectName, function, arguments, skipResult);
            disconnectAndWait(started, kLongWaitMs);
            return result;
        }
        if (timedOut)
            break;
        if (elapsed.elapsed() > kTicketWaitMs)
            timedOut = true;
        // Running the event loop here is what lets this server receive the handleRequest call it
        // is waiting for. User input is held back, so the user cannot start further actions
        // meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    emit error(tr("Call to %1.%2 timed out.").arg(objectName, function));
    return QVariant();
}

// Sends one request over a connected socket and reads the reply. A missing, oversized or
// unreadable reply gives an invalid QVariant. With skipResult the reply's length is still awaited,
// so the request has been answered before the connection is closed.
QVariant ZrLocalIpcServer::call(QLocalSocket &socket, const QString &objectName, const QString &function,
                                const QVariantList &arguments, bool skipResult)
{
    // Serialises exchanges of different threads; released while events are processed, so a
    // request served meanwhile may make a nested call on this thread.
    QMutexLocker locker(&exchangeLock);
    socket.write(frame(requestPayload(objectName, function, arguments)));
    socket.flush();
    while (socket.bytesToWrite() > 0 && socket.state() == QLocalSocket::ConnectedState) {
        socket.waitForBytesWritten(g_sliceMs.load());
        locker.unlock();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        locker.relock();
    }

    // Calls to the object "notifier" wait without limit for the reply to begin; others wait 11
    // slices, 2.2 s at 200 ms.
    const bool unlimited = objectName == QLatin1String("notifier");
    if (!waitForBytes(socket, 4, unlimited ? -1 : kReplyLengthSlices))
        return QVariant();
    qint32 length = 0;
    if (socket.read(reinterpret_cast<char *>(&length), sizeof length) != sizeof length)
        return QVariant();
    if (length <= 0 || length > kMaxFrameSize || skipResult)
        return QVariant();
    // The rest of the reply gets 6 slices, 1.2 s at 200 ms, whatever the object.
    if (!waitForBytes(socket, length, kReplyPayloadSlices))
        return QVariant();
    QDataStream stream(socket.read(length));
    QVariant result;
    stream >> result;
    return stream.status() == QDataStream::Ok ? result : QVariant();
}

// Gives the file name that call looks for in this program's own folder. For a type not listed it
// is the running program's own file, so a second instance of it is started.
QString ZrLocalIpcServer::programName(ZrAppType type)
{
    switch (type) {
    case ZrAppType::Roradi:
        return QStringLiteral("CorvellaRoradi");
    case ZrAppType::Cad:
        return QStringLiteral("CorvellaCad");
    case ZrAppType::Notifier:
        return QStringLiteral("CorvellaNotifier");
    case ZrAppType::Installer:
        return QStringLiteral("CorvellaInstaller");
    case ZrAppType::BackupManager:
        return QStringLiteral("CorvellaBackupManager");
    case ZrAppType::SessionManager:
        return QStringLiteral("CorvellaSessionManager");
    case ZrAppType::PluginManager:
        return QStringLiteral("CorvellaPlugInManager");
    case ZrAppType::CadConverter:
        return QStringLiteral("CorvellaCADConverter");
    default:
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    }
}

// Tells the process that started this one that the wanted object is ready. Called at the end of
// construction and on each registerObject, it does nothing until the ticket's object is
// registered. For S:notifier:3 it waits for "notifier", then reports to S with this server's name
// and the number 3.
void ZrLocalIpcServer::handleTicket()
{
    const int colon = ticket.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return;
    const QStringList parts = ticket.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (parts.size() != 3 || !objects.contains(parts.at(1)))
        return;
    const int ticketNumber = parts.at(2).toInt();
    QLocalSocket socket;
    // The ticket is kept when no connection comes about, so the next registerObject tries again.
    if (!connectTo(socket, parts.at(0), kLongWaitMs))
        return;
    call(socket, kThis, QStringLiteral("handleRequest(QString,int)"), {serverName(), ticketNumber}, false);
    disconnectAndWait(socket, kLongWaitMs);
    // Cleared after the report, so that objects registered later do not send it again.
    ticket.clear();
}

// Receiving end of handleTicket. Removing the ticket ends the wait in call, which then looks up
// under the same number the server to connect to.
void ZrLocalIpcServer::handleRequest(const QString &aServerName, int aTicketId)
{
    emit debug(QStringLiteral("handleRequest(%1, %2").arg(aServerName).arg(aTicketId));
    if (!pendingTickets.isEmpty())
        pendingTickets.remove(aTicketId);
    ticketServers.insert(aTicketId, aServerName);
}

// Ends the waits of calls in progress: each finds its ticket gone and, with no server name noted
// for it, returns an invalid QVariant.
void ZrLocalIpcServer::removeTickets()
{
    pendingTickets.clear();
}

// Signal-friendly form of call with exactly one argument. It may start the target program, and it
// waits for the reply although the result is dropped.
void ZrLocalIpcServer::onCallRequested(ZrAppType aProcess, const QString &aObjectName,
                                       const QString &aFunctionSignature, const QVariant &aParam1)
{
    call(aProcess, aObjectName, aFunctionSignature, {aParam1}, false, false);
}
