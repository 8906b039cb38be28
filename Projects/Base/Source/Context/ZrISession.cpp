/*
 * Defines the session interface's defaulted destructor out of line, in one place.
 */
#include "ZrISession.h"

ZrISession::~ZrISession() = default;
