/*
 * Declares a scroll area with DPI-aware mixins; the friend line lets the margins mixin reach
 * protected members such as QAbstractScrollArea's setViewportMargins.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QScrollArea>

class ZRCONTROLS_EXPORT ZrScrollArea : public QScrollArea,
                                       public ZrDpiAwareWidget<ZrScrollArea>,
                                       public ZrDpiAwareViewportMargins<ZrScrollArea>
{
    Q_OBJECT
    friend class ZrDpiAwareViewportMargins<ZrScrollArea>;

public:
    explicit ZrScrollArea(QWidget *parent = nullptr);
    ~ZrScrollArea() override;
};
