/*
 * Defines the virtual destructor that lets configurations be deleted through the base.
 */
#include "ZrDatabaseConfigurations.h"

ZrDatabaseConfigurations::~ZrDatabaseConfigurations() = default;
