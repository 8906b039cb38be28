/*
 * Passes messages to a stored function and keeps its exceptions away from the caller. The copy and
 * move operations are written out so that a sink that was moved from is reliably empty.
 */
#include "ZrMessageSink.h"

#include <utility>

ZrMessageSink::~ZrMessageSink() = default;

ZrCallbackMessageSink::ZrCallbackMessageSink(Callback callback)
    : m_callback(std::move(callback))
{
}

ZrCallbackMessageSink::ZrCallbackMessageSink(const ZrCallbackMessageSink &other)
    : ZrMessageSink(other)
    , m_callback(other.m_callback)
{
}

// A moved-from std::function may hold anything, so exchange puts an empty one in its place and
// hasCallback() turns false.
ZrCallbackMessageSink::ZrCallbackMessageSink(ZrCallbackMessageSink &&other) noexcept
    : ZrMessageSink(other)
    , m_callback(std::exchange(other.m_callback, Callback()))
{
}

ZrCallbackMessageSink &ZrCallbackMessageSink::operator=(const ZrCallbackMessageSink &other)
{
    m_callback = other.m_callback;
    return *this;
}

ZrCallbackMessageSink &ZrCallbackMessageSink::operator=(ZrCallbackMessageSink &&other) noexcept
{
    // The old function is taken out before the assignment, so moving a sink onto itself keeps it.
    m_callback = std::exchange(other.m_callback, Callback());
    return *this;
}

ZrCallbackMessageSink::~ZrCallbackMessageSink() = default;

void ZrCallbackMessageSink::handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!m_callback)
        return;
    try {
        m_callback(type, context, message);
    } catch (...) {
        // Nothing may leave Qt's message handler.
    }
}
