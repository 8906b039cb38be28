/*
 * Anchors the virtual destructor, so implementations can be deleted through this interface.
 */
#include "ZrCommunicationTypeInfo.h"

ZrCommunicationTypeInfo::~ZrCommunicationTypeInfo() = default;
