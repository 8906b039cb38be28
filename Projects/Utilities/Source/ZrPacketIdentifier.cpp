/*
 * Defines the virtual destructor, so identifiers can be deleted through this interface.
 */
#include "ZrPacketIdentifier.h"

ZrPacketIdentifier::~ZrPacketIdentifier() = default;
