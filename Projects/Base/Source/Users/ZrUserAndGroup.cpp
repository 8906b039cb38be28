/*
 * Answers the logged-in user's id from the application's session, or from ZrGetUserId while no
 * application or session exists.
 */
#include "ZrUserAndGroup.h"

#include "ZrApplication.h"
#include "ZrApplicationImpl.h"
#include "ZrISession.h"

int ZrUserAndGroup::currentUserId()
{
    if (ZrApplicationImpl *application = ZrApplicationImpl::instance()) {
        if (ZrISession *session = application->session())
            return session->userId();
    }
    return ZrGetUserId();
}
