#pragma once

#include "ZrControlsExport.h"
#include "ZrModernContentWidget.h"

// One page of a settings window: a content window with a title bar.
class ZRCONTROLS_EXPORT ZrModernSettingsWidgetPage : public ZrModernContentWidget
{
    Q_OBJECT

public:
    ZrModernSettingsWidgetPage(const QString &title, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
};
