#pragma once

// The outcome of every containment test of the geometry library.
enum ZrContainType : int {
    NotContained = 0,
    ContainedOnBorder = 1,
    ContainedInside = 2,
};
