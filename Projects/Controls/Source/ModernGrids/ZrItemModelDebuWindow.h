#pragma once

#include "ZrControlsExport.h"

#include <QMainWindow>

class QAbstractItemModel;

// A developer's window over a model stack: its proxy depth and the time to fetch an item, a
// "Performance" tab timing every display-data fetch and a "Model-Hierarchy" tab showing each
// layer. The model is not owned; the caller shows the window.
class ZRCONTROLS_EXPORT ZrItemModelDebuWindow : public QMainWindow
{
public:
    explicit ZrItemModelDebuWindow(QAbstractItemModel *model);

private:
    QWidget *createPerformanceWidget(QAbstractItemModel *model);
    QWidget *createHierarchyWidget(QAbstractItemModel *model);
    QWidget *createStatisticsWidget(QAbstractItemModel *model);
};
