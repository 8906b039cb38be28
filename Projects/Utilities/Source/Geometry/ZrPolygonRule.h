#pragma once

// How an operation reads a polygon's outline. Any other value reads it as closed.
enum class ZrPolygonRule : int {
    Auto = 0,   // closed when the polygon is closed as stored, else open
    Open = 1,
    Closed = 2,
};
