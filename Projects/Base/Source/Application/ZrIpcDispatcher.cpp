/*
 * Turns each request into one IPC call that names a command and carries its argument as text. A
 * public method checks its key or list, then goes through callFunctionWithInteger or
 * callFunctionWithString; both end in send, which finds the application object and makes the call.
 * Of the number and text arguments one is filled and the other is an empty buffer.
 */
#include "ZrIpcDispatcher.h"

#include "ZrICoreApplication.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>

namespace {

constexpr int kResultSize = 1024;
constexpr int kEmptySize = 512;
const char *const kObject = "roradi";
const char *const kFunction = "slotExecuteFunction(const QString &, int, const QString &)";

void send(const char *command, const char *number, const char *text)
{
    // The cast gives null without an application object and also when that object lacks the
    // ZrICoreApplication interface; the request is then dropped without notice.
    auto *application = dynamic_cast<ZrICoreApplication *>(QCoreApplication::instance());
    if (!application)
        return;
    std::array<char, kResultSize> result {};
    application->ipcCall(ZrAppType::Roradi, kObject, kFunction, result.data(), command, number, text, nullptr,
                         nullptr);
}

QString joined(const QList<int> &ids)
{
    QStringList texts;
    for (int id : ids)
        texts.append(QString::number(id));
    return texts.join(QLatin1Char(','));
}

} // namespace

void ZrIpcDispatcher::CompleteEntry(int key, int key2)
{
    if (key == 0)
        return;
    callFunctionWithString(QStringLiteral("%1,%2").arg(key).arg(key2), "CompleteEntryByKey");
}

void ZrIpcDispatcher::EditAddress(int id)
{
    EditAddresses({id});
}

void ZrIpcDispatcher::EditAddresses(const QList<int> &ids)
{
    if (ids.isEmpty())
        return;
    // One id goes as a number, several go as text under the same command: {7} sends the number
    // "7", {7, 9} sends the text "7,9".
    if (ids.size() == 1)
        callFunctionWithInteger(ids.first(), "EditAddress");
    else
        callFunctionWithString(joined(ids), "EditAddress");
}

void ZrIpcDispatcher::EditEvent(int key)
{
    if (key != 0)
        callFunctionWithInteger(key, "EditEventByKey");
}

void ZrIpcDispatcher::EditProtocol(int key)
{
    if (key != 0)
        callFunctionWithInteger(key, "EditHistoryByKey");
}

void ZrIpcDispatcher::EditTodo(int key)
{
    if (key != 0)
        callFunctionWithInteger(key, "EditTodoByKey");
}

void ZrIpcDispatcher::ShowProjects(const QList<int> &ids)
{
    if (ids.isEmpty())
        return;
    if (ids.size() == 1)
        callFunctionWithInteger(ids.first(), "ShowProject");
    else
        callFunctionWithString(joined(ids), "ShowProject");
}

void ZrIpcDispatcher::callFunctionWithInteger(int value, const char *command)
{
    const std::array<char, kEmptySize> empty {};
    // The temporary QByteArray lives until send returns, so its pointer stays valid for the call.
    send(command, QByteArray::number(value).constData(), empty.data());
}

void ZrIpcDispatcher::callFunctionWithString(const QString &value, const char *command)
{
    const QByteArray text = value.toLatin1();
    if (text.isNull())
        return;
    const std::array<char, kEmptySize> empty {};
    send(command, empty.data(), text.constData());
}
