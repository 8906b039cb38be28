#pragma once

// Units in which durations are shown and entered.
enum ZrTimeMode : int {
    ZrTimeModeMinutes = 0,
    ZrTimeModeHours = 1,
    ZrTimeModeDays = 2,
    ZrTimeModeWeeks = 3,
    ZrTimeModeMonths = 4,
    ZrTimeModeYears = 5,
};
