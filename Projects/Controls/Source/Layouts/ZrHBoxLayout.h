/*
 * Declares a horizontal box that can be emptied and refilled while staying on its widget.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QBoxLayout>

class ZRCONTROLS_EXPORT ZrHBoxLayout : public QHBoxLayout, public ZrDpiAwareBoxLayout<ZrHBoxLayout>
{
public:
    ZrHBoxLayout();
    explicit ZrHBoxLayout(QWidget *parent);
    ~ZrHBoxLayout() override;
    void clear();
};
