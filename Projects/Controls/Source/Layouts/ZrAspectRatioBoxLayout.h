#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QBoxLayout>
#include <QRect>

// Lays its items out in the largest square that fits its rectangle, centred.
class ZRCONTROLS_EXPORT ZrAspectRatioBoxLayout : public QBoxLayout,
                                                 public ZrDpiAwareBoxLayout<ZrAspectRatioBoxLayout>
{
public:
    ZrAspectRatioBoxLayout(QBoxLayout::Direction direction, QWidget *parent);
    ~ZrAspectRatioBoxLayout() override;
    void setGeometry(const QRect &rect) override;
};
