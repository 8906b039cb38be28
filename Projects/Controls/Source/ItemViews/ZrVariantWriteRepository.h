/*
 * Fixes the write repository's item type to QVariant, adding nothing.
 */
#pragma once

#include "ZrWriteRepository.h"

#include <QVariant>

class ZrVariantWriteRepository : public ZrWriteRepository<QVariant>
{
};
