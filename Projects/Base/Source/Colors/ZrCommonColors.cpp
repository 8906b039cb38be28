/*
 * Anchors the interface's virtual destructor in this one translation unit.
 */
#include "ZrCommonColors.h"

ZrCommonColors::~ZrCommonColors() = default;
