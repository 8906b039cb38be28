#pragma once

class QLabel;

// Bold, 1.3 times the point size (DPI-scaled), a gap of 15 above.
void zrApplyHeadingStyle(QLabel *label);
// Gives up the gap above: the top margin becomes the bottom one.
void zrRemoveHeadingGap(QLabel *label);
