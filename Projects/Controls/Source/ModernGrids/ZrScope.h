#pragma once

#include "ZrControlsExport.h"

#include <functional>

// A subscription token: runs its release callable when it is destroyed.
class ZRCONTROLS_EXPORT ZrScope
{
public:
    explicit ZrScope(std::function<void()> release);
    ZrScope(const ZrScope &other);
    // The replaced release callable is dropped without being run.
    ZrScope &operator=(const ZrScope &other);
    virtual ~ZrScope();

    // Releases now; the later destruction does nothing.
    void detach();
    // Forgets the release without running it: the subscription stays while its event lives.
    void reset();

private:
    std::function<void()> m_release;
};
