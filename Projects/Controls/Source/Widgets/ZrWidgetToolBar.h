#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

#include <functional>

class QSpacerItem;
class ZrFrame;
class ZrHBoxLayout;
class ZrVBoxLayout;

// A row of tool buttons and other widgets over a sunken line, 45 design pixels high.
class ZRCONTROLS_EXPORT ZrWidgetToolBar : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrWidgetToolBar(QWidget *parent = nullptr);
    ~ZrWidgetToolBar() override;

    void addWidget(QWidget *widget);
    void insertWidget(int index, QWidget *widget);
    // Takes the widget at the row position out (not deleted); nothing for an index outside the
    // widgets or a row item that is no widget.
    void removeWidget(int index);
    // Takes every widget out (not deleted).
    void clear();
    int count() const;
    void addSpacerItem(QSpacerItem *item);
    // Gives every tool button the width of the widest.
    void setHighestWidth();
    void setWidgetsMinimumWidth(int width);
    void setDpiAwareWidgetsMinimumWidth(int width);

private:
    int highestWidth() const;

    QList<QWidget *> m_widgets;
    ZrFrame *m_line = nullptr;
    QSpacerItem *m_spacer = nullptr;
    ZrHBoxLayout *m_row = nullptr;
    ZrVBoxLayout *m_column = nullptr;
};
