/*
 * Gives the tab record's virtual destructor its out-of-line definition.
 */
#include "ZrRegister.h"

ZrRegister::~ZrRegister() = default;
