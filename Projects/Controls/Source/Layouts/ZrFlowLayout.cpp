/*
 * Defines ZrFlowLayout's members through the shared macro over ZrFlowLayoutEngine.
 */
#include "ZrFlowLayout.h"

#include "ZrFlowLayoutEngine_p.h"

ZR_DEFINE_FLOW_LAYOUT(ZrFlowLayout)
