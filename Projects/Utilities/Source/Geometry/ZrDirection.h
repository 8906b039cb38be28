/*
 * Pairs a horizontal and a vertical direction, each of which can be None independently, with
 * comparison and a text form.
 */
#pragma once

#include "ZrUtilitiesExport.h"

#include <cstdint>

class QString;

class ZRUTILITIES_EXPORT ZrDirection
{
public:
    /* These numbers index the name tables in toString(), so renumbering or adding a value means
       changing the tables and their bound of 3 as well. */
    enum class Horizontal : uint8_t { None = 0, Left = 1, Right = 2 };
    enum class Vertical : uint8_t { None = 0, Up = 1, Down = 2 };

    ZrDirection() = default;
    ZrDirection(Horizontal h, Vertical v) : horizontal(h), vertical(v) {}

    bool operator==(const ZrDirection &o) const { return horizontal == o.horizontal && vertical == o.vertical; }
    bool operator!=(const ZrDirection &o) const { return !(*this == o); }

    QString toString() const;

    Horizontal horizontal = Horizontal::None;
    Vertical vertical = Vertical::None;
};
