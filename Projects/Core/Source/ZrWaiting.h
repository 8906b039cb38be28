#pragma once

#include "ZrCoreExport.h"

// Shows the application-wide wait cursor from construction until stop() or destruction.
// Belongs to the GUI thread. A copy never owns a cursor of its own, and assigning one guard
// to another leaves the target's cursor as it was, so each installed cursor is restored once.
class ZRCORE_EXPORT ZrWaiting
{
public:
    ZrWaiting();
    ZrWaiting(const ZrWaiting &other);
    ZrWaiting &operator=(const ZrWaiting &other);
    ~ZrWaiting();

    void stop();

private:
    bool m_active;
};
