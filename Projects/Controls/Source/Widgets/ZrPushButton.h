/*
 * Declares a push button that joins Qt's button with the DPI-aware mixins for widgets and icon
 * sizes.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QIcon>
#include <QPushButton>
#include <QString>


class ZRCONTROLS_EXPORT ZrPushButton : public QPushButton,
                                       public ZrDpiAwareWidget<ZrPushButton>,
                                       public ZrDpiAwareIconSize<ZrPushButton>
{
    Q_OBJECT

public:
    ZrPushButton(const QIcon &icon, const QString &text, QWidget *parent = nullptr);
    /* The icon-only form passes an empty text on, so the button has no mnemonic until a text is
       set. */
    ZrPushButton(const QIcon &icon, QWidget *parent = nullptr);
    ZrPushButton(const QString &text, QWidget *parent = nullptr);
    explicit ZrPushButton(QWidget *parent = nullptr);
    ~ZrPushButton() override;
};
