/*
 * Declares a grid layout that can be emptied and refilled while staying on its widget.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QGridLayout>

class ZRCONTROLS_EXPORT ZrGridLayout : public QGridLayout, public ZrDpiAwareGridLayout<ZrGridLayout>
{
public:
    ZrGridLayout();
    explicit ZrGridLayout(QWidget *parent);
    ~ZrGridLayout() override;
    void clear();
};
