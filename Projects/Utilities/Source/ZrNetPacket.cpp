/*
 * Defines the virtual destructor, so packets can be deleted through this base.
 */
#include "ZrNetPacket.h"

ZrNetPacket::~ZrNetPacket() = default;
