/*
 * Declares a slider that behaves exactly as QSlider does.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QSlider>

class ZRCONTROLS_EXPORT ZrSlider : public QSlider
{
public:
    explicit ZrSlider(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~ZrSlider() override;
};
