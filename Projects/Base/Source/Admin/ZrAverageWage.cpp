/*
 * Decides whether two rates match, testing one field after another through the getters and
 * returning at the first that differs.
 */
#include "ZrAverageWage.h"

ZrAverageWage::ZrAverageWage() = default;

ZrAverageWage::~ZrAverageWage() = default;

bool ZrAverageWage::compareAverageWage(const ZrAverageWage &a, const ZrAverageWage &b)
{
    if (a.getComment() != b.getComment())
        return false;
    if (a.getCurrency() != b.getCurrency())
        return false;
    if (a.getPriceValue() != b.getPriceValue())
        return false;
    return a.getTimeUnit() == b.getTimeUnit();
}
