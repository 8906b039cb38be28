/*
 * Configures a frame as a sunken horizontal line with a DPI-adjusted fixed height, leaving its
 * width to the layout.
 */
#include "ZrHSeparatorLine.h"

#include "ZrFrame.h"
#include "ZrHighDpi.h"

ZrHSeparatorLine::ZrHSeparatorLine()
    : ZrFrame(nullptr)
{
    setFixedHeight(ZrHighDpi::getDpiAdjustedHeight(1, this));
    setFrameShadow(QFrame::Sunken);
    setFrameShape(QFrame::HLine);
    setMidLineWidth(2);
    setLineWidth(0);
}

ZrHSeparatorLine::~ZrHSeparatorLine() = default;
