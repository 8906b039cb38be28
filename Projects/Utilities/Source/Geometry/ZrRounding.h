#pragma once

// Rounding rules shared by the geometry library and the decimal type; any other value, 0
// included, means no rounding. The numbers are fixed.
enum ZrRounding : int {
    Floor = 1,
    Ceil = 2,
    TowardZero = 3,
    AwayFromZero = 4,
    Closest = 5,
    HalfUp = 6,
    HalfToEven = 7,
    Swiss5Rappen = 8,
};
