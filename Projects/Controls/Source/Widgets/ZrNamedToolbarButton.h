/*
 * Declares a tool button that is bound to an action at construction; without a parent the caller
 * owns it.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QToolButton>
#include <functional>


class ZRCONTROLS_EXPORT ZrNamedToolbarButton : public QToolButton
{
public:
    explicit ZrNamedToolbarButton(QAction *action, QWidget *parent = nullptr);
    ~ZrNamedToolbarButton() override;
};
