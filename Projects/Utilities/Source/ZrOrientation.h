#pragma once

// How a sheet lies: Portrait is the extent as stored, Landscape exchanges width and height.
enum class ZrOrientation {
    Portrait = 0,
    Landscape = 1,
};
