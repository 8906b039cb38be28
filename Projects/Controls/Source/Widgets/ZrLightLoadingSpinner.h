/*
 * Declares the orange spinner; its public constructor is the way in, since the base constructor is
 * protected.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrLoadingSpinner.h"

#include <memory>

class ZRCONTROLS_EXPORT ZrLightLoadingSpinner : public ZrLoadingSpinner
{
    Q_OBJECT

public:
    ZrLightLoadingSpinner(int size, QWidget *parent);
    ~ZrLightLoadingSpinner() override;
};
