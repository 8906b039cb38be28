#pragma once

#include "ZrPlatformExport.h"

// Lock keys of the keyboard, as the X server keeps them.
namespace ZrKeyboardState {

// True while Caps Lock is locked; false without an X display. libX11 is loaded on first use,
// so programs run without it.
ZRPLATFORM_EXPORT bool capsLockOn();

} // namespace ZrKeyboardState
