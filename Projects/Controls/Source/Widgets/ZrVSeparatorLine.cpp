/*
 * Sets up a frame as a small sunken vertical line, with its whole look fixed in the constructor.
 */
#include "ZrVSeparatorLine.h"

#include "ZrFrame.h"
#include "ZrHighDpi.h"

ZrVSeparatorLine::ZrVSeparatorLine()
    : ZrFrame(nullptr, {})
{
    setFixedSize(ZrHighDpi::getDpiAdjustedSize(1, 18, this));
    setFrameShadow(QFrame::Sunken);
    setFrameShape(QFrame::VLine);
    setMidLineWidth(2);
    setLineWidth(0);
}

ZrVSeparatorLine::~ZrVSeparatorLine() = default;
