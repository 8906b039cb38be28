/*
 * Counts the living guards in one number, so guards may nest: with two alive the count is 2, and
 * destroying the first leaves 1, which is still paused.
 */
#include "ZrEmbeddedWindowFocusExtensionPauseGuard.h"

namespace {
int s_pauseCount = 0;
}

ZrEmbeddedWindowFocusExtensionPauseGuard::ZrEmbeddedWindowFocusExtensionPauseGuard()
{
    ++s_pauseCount;
}

ZrEmbeddedWindowFocusExtensionPauseGuard::~ZrEmbeddedWindowFocusExtensionPauseGuard()
{
    --s_pauseCount;
}

ZrEmbeddedWindowFocusExtensionPauseGuard &ZrEmbeddedWindowFocusExtensionPauseGuard::operator=(
    const ZrEmbeddedWindowFocusExtensionPauseGuard &)
{
    // Both guards are already counted and each uncounts itself once, so assignment must leave the
    // number alone.
    return *this;
}

bool ZrEmbeddedWindowFocusExtensionPauseGuard::IsPaused()
{
    return s_pauseCount > 0;
}
