/*
 * Defines the application interface's defaulted destructor out of line, in one place.
 */
#include "ZrICoreApplication.h"

ZrICoreApplication::~ZrICoreApplication() = default;
