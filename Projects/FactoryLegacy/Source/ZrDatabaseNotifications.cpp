/*
 * Gives the virtual destructor its one definition, outside the header.
 */
#include "ZrDatabaseNotifications.h"

ZrDatabaseNotifications::~ZrDatabaseNotifications() = default;
