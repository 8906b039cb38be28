#pragma once

#include "ZrBaseExport.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// A receiver of Qt's messages. handleMessage may be called on any thread and must not throw.
class ZRBASE_EXPORT ZrMessageSink
{
public:
    ZrMessageSink() = default;
    ZrMessageSink(const ZrMessageSink &) {}
    ZrMessageSink &operator=(const ZrMessageSink &) { return *this; }
    virtual ~ZrMessageSink();

    virtual void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) = 0;
};

// A sink that calls a function; an empty function drops the message.
class ZRBASE_EXPORT ZrCallbackMessageSink : public ZrMessageSink
{
public:
    using Callback = std::function<void(QtMsgType, const QMessageLogContext &, const QString &)>;

    ZrCallbackMessageSink() = default;
    explicit ZrCallbackMessageSink(Callback callback);
    ZrCallbackMessageSink(const ZrCallbackMessageSink &other);
    ZrCallbackMessageSink(ZrCallbackMessageSink &&other) noexcept;
    ZrCallbackMessageSink &operator=(const ZrCallbackMessageSink &other);
    ZrCallbackMessageSink &operator=(ZrCallbackMessageSink &&other) noexcept;
    ~ZrCallbackMessageSink() override;

    void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) override;

    bool hasCallback() const { return static_cast<bool>(m_callback); }

private:
    Callback m_callback;
};
