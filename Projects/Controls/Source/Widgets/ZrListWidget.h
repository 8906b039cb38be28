#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QListWidget>

class ZRCONTROLS_EXPORT ZrListWidget : public QListWidget,
                                       public ZrDpiAwareWidget<ZrListWidget>,
                                       public ZrDpiAwareViewportMargins<ZrListWidget>
{
    Q_OBJECT
    friend class ZrDpiAwareViewportMargins<ZrListWidget>;

public:
    explicit ZrListWidget(QWidget *parent = nullptr);
    ~ZrListWidget() override;
    // Limits the height to the given number of rows; nothing for 0 or fewer.
    void setVisibleRowCount(int rows);
};
