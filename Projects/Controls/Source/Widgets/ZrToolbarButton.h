/*
 * Declares a small square tool button that is tied to one action.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QToolButton>
#include <functional>


class ZRCONTROLS_EXPORT ZrToolbarButton : public QToolButton
{
public:
    explicit ZrToolbarButton(QAction *action, QWidget *parent = nullptr);
    ~ZrToolbarButton() override;
};
