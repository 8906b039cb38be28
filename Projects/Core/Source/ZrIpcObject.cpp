/*
 * Carries window commands between programs in both directions. A Call operation fetches the server
 * from ZrApplicationIpc and sends the signature text of a slot, with its arguments, to the target
 * given in setName(). In the receiving object the slot of that signature passes the command to a
 * handler function, if one is installed. The signature texts repeat the slot declarations, so a
 * slot and its text have to change together. Window lists travel as one flat string list, which
 * slotGetWindowList() writes and CallWindowList() reads.
 */
#include "ZrIpcObject.h"

#include "ZrApplicationIpc.h"
#include "ZrLocalIpcServer.h"
#include "ZrString.h"
#include "ZrTextHelpers.h"

#include <QVariant>

#include <cstring>
#include <memory>
#include <vector>

ZR_IMPLEMENT_CLASSINFO(ZrIpcObject, &ZrClassFactoryOf<ZrIpcObject>)

namespace {

// The text in the local 8-bit encoding, shortened by whole characters to fit a name buffer.
QByteArray boundedName(const QString &text)
{
    // One byte of the buffer is kept for the terminating zero.
    return ToLocal8BitBounded(text, ZrIIpcObject::kNameBufferSize - 1);
}

} // namespace

ZrIIpcObject::~ZrIIpcObject() = default;

ZrIpcObject::ZrIpcObject()
    : QObject(nullptr)
{
}

ZrIpcObject::~ZrIpcObject() = default;

// The object is gone after this call, so the caller must drop its pointer.
void ZrIpcObject::deleteObject()
{
    delete this;
}

// Both names are read as Latin-1. Set the target before using a Call operation, which otherwise
// goes to an empty name and ZrAppType::None.
void ZrIpcObject::setName(const char *name, ZrAppType aTargetType, const char *aTargetName)
{
    ipcName = QString::fromLatin1(name);
    targetName = QString::fromLatin1(aTargetName);
    targetType = aTargetType;
}

// Replaces the previous handler. Null removes it, and the slot then ignores the command; the other
// setters work the same way.
void ZrIpcObject::setActivateWindowHandler(ZrIpcActivateWindowHandler handler)
{
    activateWindowHandler = handler;
}

void ZrIpcObject::setCountWindowsHandler(ZrIpcCountWindowsHandler handler)
{
    countWindowsHandler = handler;
}

void ZrIpcObject::setWindowListHandler(ZrIpcWindowListHandler handler)
{
    windowListHandler = handler;
}

void ZrIpcObject::setCloseWindowHandler(ZrIpcCloseWindowHandler handler)
{
    closeWindowHandler = handler;
}

void ZrIpcObject::setExecuteFunctionHandler(ZrIpcExecuteFunctionHandler handler)
{
    executeFunctionHandler = handler;
}

void ZrIpcObject::setRefreshFunctionHandler(ZrIpcExecuteFunctionHandler handler)
{
    refreshFunctionHandler = handler;
}

void ZrIpcObject::name(ZrString &name)
{
    name = ipcName;
}

// A return of 0 says only that a server existed and took the call, not that the other program
// activated the window. The other Call operations report in the same way.
int ZrIpcObject::CallActivateWindow(int winId)
{
    ZrLocalIpcServer *server = ZrApplicationIpc::server();
    if (!server)
        return 1;
    server->call(targetType, targetName, QStringLiteral("slotActivateWindow(int)"), {winId}, true, true);
    return 0;
}

int ZrIpcObject::CallCountWindows(int *count)
{
    ZrLocalIpcServer *server = ZrApplicationIpc::server();
    if (!server)
        return 1;
    const QVariant result = server->call(targetType, targetName, QStringLiteral("slotCountWindows()"), {}, true, false);
    // A result that holds no number converts to 0, so a missing answer looks like a program
    // without windows.
    if (count)
        *count = result.toInt();
    return 0;
}

int ZrIpcObject::CallWindowList(char **names, int *winIds, int *types, int maxnum)
{
    ZrLocalIpcServer *server = ZrApplicationIpc::server();
    if (!server)
        return 1;
    const QStringList list =
        server->call(targetType, targetName, QStringLiteral("slotGetWindowList(int)"), {maxnum}, true, false)
            .toStringList();
    // Three strings make one window: id, name, type. With maxnum 2, the list "7", "Main", "1",
    // "9", "Log", "2" gives ids 7 and 9 and types 1 and 2. Array positions beyond the received
    // windows keep the caller's values.
    int j = 0;
    for (int i = 0; i < list.size() && j < maxnum; ++i) {
        switch (i % 3) {
        case 0:
            if (winIds)
                winIds[j] = list.at(i).toInt();
            break;
        case 1:
            // The caller's buffers hold kNameBufferSize bytes; a longer name from the other
            // program is shortened to fit.
            if (names && names[j]) {
                const QByteArray name = boundedName(list.at(i));
                // The extra byte copies the zero that QByteArray keeps behind its data.
                std::memcpy(names[j], name.constData(), static_cast<size_t>(name.size()) + 1);
            }
            break;
        default:
            if (types)
                types[j] = list.at(i).toInt();
            // Only the third string completes a window, so j moves on here, even when the caller
            // passed no types array.
            ++j;
            break;
        }
    }
    return 0;
}

int ZrIpcObject::CallCloseWindow(int winId)
{
    ZrLocalIpcServer *server = ZrApplicationIpc::server();
    if (!server)
        return 1;
    server->call(targetType, targetName, QStringLiteral("slotCloseWindow(int)"), {winId}, true, false);
    return 0;
}

int ZrIpcObject::CallExecuteFunction(const char *name, int intParam, const char *strParam)
{
    ZrLocalIpcServer *server = ZrApplicationIpc::server();
    if (!server)
        return 1;
    server->call(targetType, targetName,
                 QStringLiteral("slotExecuteFunction(const QString &, int, const QString &)"),
                 {QString::fromLatin1(name), intParam, QString::fromLocal8Bit(strParam)}, false, true);
    return 0;
}

int ZrIpcObject::CallRefreshFunction(const char *name, int intParam, const char *strParam)
{
    ZrLocalIpcServer *server = ZrApplicationIpc::server();
    if (!server)
        return 1;
    server->call(targetType, targetName,
                 QStringLiteral("slotRefreshFunction(const QString &, int, const QString &)"),
                 {QString::fromLatin1(name), intParam, QString::fromLocal8Bit(strParam)}, true, true);
    return 0;
}

void ZrIpcObject::slotActivateWindow(int winId)
{
    if (activateWindowHandler)
        activateWindowHandler(winId);
}

QStringList ZrIpcObject::slotGetWindowList(int maxnum)
{
    QStringList list;
    // The count comes from the calling program and sizes the buffers below, so it is limited
    // before anything is allocated.
    if (!windowListHandler || maxnum < 1 || maxnum > ZrIIpcObject::kMaxWindows)
        return list;
    // Zeroed, so a position the handler leaves alone reads as an empty name and 0.
    std::vector<char> buffer(static_cast<size_t>(maxnum) * kNameBufferSize, '\0');
    std::vector<char *> names(static_cast<size_t>(maxnum));
    // The names are slices of one block, which must stay alive and unresized while the handler
    // writes through these pointers.
    for (int i = 0; i < maxnum; ++i)
        names[static_cast<size_t>(i)] = buffer.data() + static_cast<size_t>(i) * kNameBufferSize;
    std::vector<int> winIds(static_cast<size_t>(maxnum), 0);
    std::vector<int> types(static_cast<size_t>(maxnum), 0);
    if (windowListHandler(names.data(), winIds.data(), types.data(), maxnum) != 0)
        return list;
    // All maxnum positions are sent, filled or not: a request for 3 windows returns 9 strings,
    // with "0", "", "0" for an unused position.
    for (size_t i = 0; i < static_cast<size_t>(maxnum); ++i) {
        // A handler that filled a whole buffer without its zero ends at the buffer's end.
        const char *name = names[i];
        list << QString::number(winIds[i]) << QString::fromLocal8Bit(name, static_cast<int>(strnlen(name, kNameBufferSize)))
             << QString::number(types[i]);
    }
    return list;
}

int ZrIpcObject::slotCountWindows()
{
    if (!countWindowsHandler)
        return 0;
    int count = 0;
    // A nonzero return from the handler means failure, and its count is then discarded.
    return countWindowsHandler(&count) != 0 ? 0 : count;
}

void ZrIpcObject::slotCloseWindow(int winId)
{
    if (closeWindowHandler)
        closeWindowHandler(winId);
}

void ZrIpcObject::slotExecuteFunction(const QString &name, int intParam, const QString &strParam)
{
    // The converted texts are temporaries that live until the call returns, so a handler must copy
    // what it wants to keep.
    if (executeFunctionHandler)
        executeFunctionHandler(name.toLatin1().constData(), intParam, strParam.toLatin1().constData());
}

void ZrIpcObject::slotRefreshFunction(const QString &name, int intParam, const QString &strParam)
{
    // Uses its own handler, so refresh and execute can be installed independently; the texts are
    // again valid only during the call.
    if (refreshFunctionHandler)
        refreshFunctionHandler(name.toLatin1().constData(), intParam, strParam.toLatin1().constData());
}

ZrIIpcObject *ZrIpcObjectCreate()
{
    return ZrIpcObject::createObject();
}
