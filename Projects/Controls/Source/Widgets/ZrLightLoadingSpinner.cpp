/*
 * Fixes the base spinner's animation style to the orange one, so callers choose just size and
 * parent.
 */
#include "ZrLightLoadingSpinner.h"

#include "ZrLoadingSpinner.h"

ZrLightLoadingSpinner::ZrLightLoadingSpinner(int size, QWidget *parent)
    : ZrLoadingSpinner(size, ZrBackgroundAnimationOrangeSpinner, parent)
{
}

ZrLightLoadingSpinner::~ZrLightLoadingSpinner() = default;
