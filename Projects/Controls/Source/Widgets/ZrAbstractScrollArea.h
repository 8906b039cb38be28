/*
 * Combines Qt's scroll area with two DPI-aware base templates that receive the class itself as
 * their argument.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QAbstractScrollArea>

class ZRCONTROLS_EXPORT ZrAbstractScrollArea : public QAbstractScrollArea,
                                               public ZrDpiAwareWidget<ZrAbstractScrollArea>,
                                               public ZrDpiAwareViewportMargins<ZrAbstractScrollArea>
{
    /* Opens protected members to this base, as setViewportMargins is protected in
       QAbstractScrollArea. */
    friend class ZrDpiAwareViewportMargins<ZrAbstractScrollArea>;

public:
    explicit ZrAbstractScrollArea(QWidget *parent = nullptr);
    ~ZrAbstractScrollArea() override;
};
