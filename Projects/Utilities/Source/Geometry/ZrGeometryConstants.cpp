// Every named constant of the geometry library that is static data lives here, in one
// translation unit, so that they are built in this order and no constant reads another before
// it exists. Keep new ones in dependency order.
#include "ZrDistanceCompare.h"

const ZrDistanceCompare::Function ZrDistanceCompare::LESS_THAN = [](double a, double b) { return a < b; };
const ZrDistanceCompare::Function ZrDistanceCompare::LESS_THAN__DELTA_ONE = [](double a, double b) {
    return b - a >= 1;
};
