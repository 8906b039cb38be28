#pragma once

#include "ZrScope.h"

#include <QHash>
#include <QSharedPointer>
#include <QWeakPointer>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

template<typename Signature>
class ZrEventHandler;

// One event: handlers attach and stay registered for as long as the scope that attach
// returned lives. Raising the event calls the handlers in ascending id order.
template<typename... Args>
class ZrEventHandler<void(Args...)>
{
public:
    using Handler = std::function<void(Args...)>;

    ZrEventHandler() = default;
    ZrEventHandler(const ZrEventHandler &) = delete;
    ZrEventHandler &operator=(const ZrEventHandler &) = delete;

    // Scopes that still live are reset, so destroying them later leaves this event alone.
    ~ZrEventHandler()
    {
        for (const Entry &entry : qAsConst(handlers))
            if (const QSharedPointer<ZrScope> scope = entry.scope.toStrongRef())
                scope->reset();
    }

    QSharedPointer<ZrScope> attach(Handler handler)
    {
        if (handlers.size() > kMaximumId)
            throw std::length_error("ZrEventHandler: no free handler id");
        // Once the counter has wrapped, ids still registered are skipped: a live entry is
        // never replaced.
        quint16 id = nextHandlerId++;
        while (handlers.contains(id))
            id = nextHandlerId++;
        const quint64 serial = ++attachments;
        QSharedPointer<ZrScope> scope(new ZrScope([this, id, serial] {
            const auto found = handlers.find(id);
            if (found != handlers.end() && found->serial == serial)
                handlers.erase(found);
        }));
        handlers.insert(id, Entry {scope.toWeakRef(), std::move(handler), serial});
        return scope;
    }

    // Handlers may detach (themselves or others) while the event is raised.
    void operator()(Args... args) const
    {
        std::vector<quint16> ids(handlers.keyBegin(), handlers.keyEnd());
        std::sort(ids.begin(), ids.end());
        for (quint16 id : ids) {
            const auto found = handlers.constFind(id);
            if (found == handlers.constEnd())
                continue;
            const Handler handler = found->handler;
            handler(args...);
        }
    }

    int handlerCount() const { return handlers.size(); }

private:
    static constexpr int kMaximumId = 0xFFFF;

    struct Entry
    {
        QWeakPointer<ZrScope> scope;
        Handler handler;
        quint64 serial; // which attachment registered the entry under its id
    };

    quint16 nextHandlerId = 0;
    quint64 attachments = 0;
    QHash<quint16, Entry> handlers;
};
