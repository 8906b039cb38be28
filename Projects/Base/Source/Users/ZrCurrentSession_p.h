#pragma once

#include "ZrApplicationImpl.h"
#include "ZrSession.h"

namespace ZrRights {

// The running program's session; null without an application object or login.
inline ZrSession *currentSession()
{
    ZrApplicationImpl *application = ZrApplicationImpl::instance();
    return application ? dynamic_cast<ZrSession *>(application->session()) : nullptr;
}

} // namespace ZrRights
