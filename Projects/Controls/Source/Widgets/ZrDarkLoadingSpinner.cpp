/*
 * Fixes a ZrLoadingSpinner to the black spinner animation and passes size and parent on.
 */
#include "ZrDarkLoadingSpinner.h"

#include "ZrLoadingSpinner.h"

ZrDarkLoadingSpinner::ZrDarkLoadingSpinner(int size, QWidget *parent)
    : ZrLoadingSpinner(size, ZrBackgroundAnimationBlackSpinner, parent)
{
}

ZrDarkLoadingSpinner::~ZrDarkLoadingSpinner() = default;
