#pragma once

#include "ZrBackgroundAnimation.h"
#include "ZrControlsExport.h"
#include "ZrWidget.h"

#include <memory>

// A square loading spinner of size x size design pixels, running from construction.
class ZRCONTROLS_EXPORT ZrLoadingSpinner : public ZrWidget
{
    Q_OBJECT

public:
    ~ZrLoadingSpinner() override;

protected:
    ZrLoadingSpinner(int size, ZrBackgroundAnimationStyle style, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<ZrBackgroundAnimation> m_animation;
};
