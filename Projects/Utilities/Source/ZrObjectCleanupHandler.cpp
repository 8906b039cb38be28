#include "ZrObjectCleanupHandler.h"

#include "ZrSingleton.h"

#include <QCoreApplication>
#include <QList>

class ZrObjectCleanupHandlerPrivate
{
public:
    QList<ZrISingleton *> singletons;
};

namespace {
void cleanUpSingletons()
{
    ZrObjectCleanupHandler::instance()->cleanUp();
}
} // namespace

ZrObjectCleanupHandler::ZrObjectCleanupHandler()
    : d(std::make_unique<ZrObjectCleanupHandlerPrivate>())
{
    qAddPostRoutine(cleanUpSingletons);
}

ZrObjectCleanupHandler::~ZrObjectCleanupHandler() = default;

ZrObjectCleanupHandler *ZrObjectCleanupHandler::instance()
{
    static ZrObjectCleanupHandler handler;
    return &handler;
}

void ZrObjectCleanupHandler::add(ZrISingleton *singleton)
{
    d_func()->singletons.append(singleton);
}

void ZrObjectCleanupHandler::remove(ZrISingleton *singleton)
{
    d_func()->singletons.removeOne(singleton);
}

void ZrObjectCleanupHandler::cleanUp()
{
    QList<ZrISingleton *> &singletons = d_func()->singletons;
    // destroy() removes the singleton's own entry, the first one; singletons registered
    // meanwhile are appended and destroyed by the same run.
    while (!singletons.isEmpty()) {
        ZrISingleton *singleton = singletons.first();
        const int before = singletons.size();
        singleton->destroy();
        // Never loop forever on a destroy() that forgot to unregister.
        if (singletons.size() >= before && singletons.first() == singleton)
            singletons.removeFirst();
    }
}
