/*
 * Declares a form layout that can be emptied and refilled without being replaced on its widget.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QFormLayout>

class ZRCONTROLS_EXPORT ZrFormLayout : public QFormLayout, public ZrDpiAwareFormLayout<ZrFormLayout>
{
    Q_OBJECT

public:
    explicit ZrFormLayout(QWidget *parent = nullptr);
    ~ZrFormLayout() override;
    void clear();
};
