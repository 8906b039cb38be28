/*
 * Defines the virtual destructor through which implementations are deleted by a ZrNotifications
 * pointer.
 */
#include "ZrNotifications.h"

ZrNotifications::~ZrNotifications() = default;
