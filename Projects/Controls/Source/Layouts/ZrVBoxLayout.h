/*
 * Declares a vertical box that can be emptied with its widgets kept or with them deleted.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QBoxLayout>

class ZRCONTROLS_EXPORT ZrVBoxLayout : public QVBoxLayout, public ZrDpiAwareBoxLayout<ZrVBoxLayout>
{
public:
    explicit ZrVBoxLayout(QWidget *parent = nullptr);
    ~ZrVBoxLayout() override;
    void clear();
    void clearCorrectly();
};
