/*
 * Declares an SVG widget with the DPI-aware widget mixin, created with a file or empty for a later
 * load().
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QString>
#include <QSvgWidget>

class ZRCONTROLS_EXPORT ZrSvgWidget : public QSvgWidget, public ZrDpiAwareWidget<ZrSvgWidget>
{
    Q_OBJECT

public:
    explicit ZrSvgWidget(const QString &file, QWidget *parent = nullptr);
    explicit ZrSvgWidget(QWidget *parent = nullptr);
    ~ZrSvgWidget() override;
};
