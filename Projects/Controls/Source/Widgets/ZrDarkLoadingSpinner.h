/*
 * A loading spinner whose caller chooses the size and the parent but not the animation.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrLoadingSpinner.h"

#include <memory>

class ZRCONTROLS_EXPORT ZrDarkLoadingSpinner : public ZrLoadingSpinner
{
    Q_OBJECT

public:
    ZrDarkLoadingSpinner(int size, QWidget *parent);
    ~ZrDarkLoadingSpinner() override;
};
