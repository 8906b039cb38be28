/*
 * Defines the window-position interface's destructor out of line, in this library.
 */
#include "ZrIWindowPosition.h"

ZrIWindowPosition::~ZrIWindowPosition() = default;
