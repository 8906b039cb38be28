/*
 * Overrides only label drawing and tab sizing; the rest comes from the base style. The size swap
 * does not look at the tab's position, so it would also turn the tabs of a north or south bar.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QProxyStyle>
#include <QSize>

// Lays west and east tab bars out with horizontal, readable labels.
class ZRCONTROLS_EXPORT ZrHorizontalTabBarStyle : public QProxyStyle
{
public:
    explicit ZrHorizontalTabBarStyle(QObject *parent = nullptr);
    ~ZrHorizontalTabBarStyle() override;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
};
