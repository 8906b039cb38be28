/*
 * Defines ZrFluidLayout's members through the shared macro over ZrFlowLayoutEngine.
 */
#include "ZrFluidLayout.h"

#include "ZrFlowLayoutEngine_p.h"

ZR_DEFINE_FLOW_LAYOUT(ZrFluidLayout)
