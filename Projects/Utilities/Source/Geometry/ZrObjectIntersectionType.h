#pragma once

// The outcome of splitting a line or an arc against an area.
enum ZrObjectIntersectionType : int {
    ObjectInside = 0,
    ObjectOutside = 1,
    ObjectIntersecting = 2,
};
