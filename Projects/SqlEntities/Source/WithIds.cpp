/*
 * Defines the destructor out of line; the map member releases its own values.
 */
#include "WithIds.h"

WithIds::~WithIds() = default;
