#pragma once

#include "ZrControlsExport.h"

#include <QCalendarWidget>

// A calendar that shows itself as a popup at a screen point, without waiting.
class ZRCONTROLS_EXPORT ZrPopupCalendarWidget : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit ZrPopupCalendarWidget(QWidget *parent = nullptr);
    ~ZrPopupCalendarWidget() override;

    void popup(const QPoint &point);
    void popup(int x, int y);
};
