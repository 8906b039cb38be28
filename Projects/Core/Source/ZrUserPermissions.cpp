/*
 * Holds the out-of-line virtual destructor, so permission objects can be deleted through the base.
 */
#include "ZrUserPermissions.h"

ZrUserPermissions::~ZrUserPermissions() = default;
