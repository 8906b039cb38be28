/*
 * Creates repository change events and queues them on the application object. The three public
 * Broadcast functions differ only in the action they hand to broadcast, which allocates the event
 * and posts it, so receivers get it later from the application object's event loop and not during
 * the call.
 */
#include "ZrApplicationRepositoryEvent.h"

#include <QCoreApplication>

#include <atomic>

namespace {

std::atomic<bool> s_registered {false};

} // namespace

ZrApplicationRepositoryEvent::ZrApplicationRepositoryEvent(int key, RepositoryType type, RepositoryAction action,
                                                           LinkedContext context, int contextKey)
    : QEvent(static_cast<QEvent::Type>(kEventType))
    , m_key(key)
    , m_repositoryType(type)
    , m_repositoryAction(action)
    , m_linkedContext(context)
    , m_linkedContextKey(contextKey)
{
    // exchange returns the old value, so just the first event constructed this way registers the
    // number, even when two threads construct events at once.
    if (!s_registered.exchange(true))
        QEvent::registerEventType(kEventType);
}

ZrApplicationRepositoryEvent::ZrApplicationRepositoryEvent(const ZrApplicationRepositoryEvent &other) = default;
ZrApplicationRepositoryEvent &ZrApplicationRepositoryEvent::operator=(const ZrApplicationRepositoryEvent &other) =
    default;
ZrApplicationRepositoryEvent::~ZrApplicationRepositoryEvent() = default;

void ZrApplicationRepositoryEvent::BroadcastInsert(int key, RepositoryType type, LinkedContext context,
                                                   int contextKey)
{
    broadcast(key, type, Insert, context, contextKey);
}

void ZrApplicationRepositoryEvent::BroadcastUpdate(int key, RepositoryType type, LinkedContext context,
                                                   int contextKey)
{
    broadcast(key, type, Update, context, contextKey);
}

void ZrApplicationRepositoryEvent::BroadcastDelete(int key, RepositoryType type, LinkedContext context,
                                                   int contextKey)
{
    broadcast(key, type, Delete, context, contextKey);
}

void ZrApplicationRepositoryEvent::broadcast(int key, RepositoryType type, RepositoryAction action,
                                             LinkedContext context, int contextKey)
{
    // With no application object nothing is allocated and the change goes unannounced. postEvent
    // takes ownership and deletes the event after delivery, so it must come from new and not be
    // touched once posted.
    if (QCoreApplication *application = QCoreApplication::instance())
        QCoreApplication::postEvent(application,
                                    new ZrApplicationRepositoryEvent(key, type, action, context, contextKey));
}
