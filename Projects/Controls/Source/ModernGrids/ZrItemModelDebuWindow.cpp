/*
 * Builds all its content in the constructor from one model. The statistics and the hierarchy tree
 * are snapshots taken at that moment, while the performance tab stays live: its view reads through
 * a ZrPerformanceItemModel laid over the model, whose signals write the measured times into
 * labels.
 */
#include "ZrItemModelDebuWindow.h"

#include "ZrModernGridsItemModelHierarchyLinearTreeWidgetVisitor.h"
#include "ZrModernGridsItemModelHierarchyParser.h"
#include "ZrPerformanceItemModel.h"

#include <QAbstractProxyModel>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Counts the proxies from the given model down to the first model that is not a proxy: a sort
// proxy over a cache over a table gives 2. A null model gives 0, because qobject_cast passes null
// through, and that also ends the recursion for a proxy without a source.
int proxyDepth(const QAbstractItemModel *model)
{
    const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model);
    return proxy ? 1 + proxyDepth(proxy->sourceModel()) : 0;
}

} // namespace

ZrItemModelDebuWindow::ZrItemModelDebuWindow(QAbstractItemModel *model)
    : QMainWindow(nullptr)
{
    auto *tabs = new QTabWidget(this);
    tabs->addTab(createPerformanceWidget(model), QStringLiteral("Performance"));
    tabs->addTab(createHierarchyWidget(model), QStringLiteral("Model-Hierarchy"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(createStatisticsWidget(model));
    layout->addWidget(tabs);
    setCentralWidget(central);
}

QWidget *ZrItemModelDebuWindow::createPerformanceWidget(QAbstractItemModel *model)
{
    // Timing happens in an extra layer owned by the window, so the model under inspection keeps
    // its own chain and only reads made through this view are measured.
    auto *performanceModel = new ZrPerformanceItemModel(this);
    performanceModel->setSourceModel(model);

    auto *view = new QTreeView(this);
    view->header()->setDefaultSectionSize(400);
    view->setModel(performanceModel);

    auto *lowest = new QLabel(this);
    auto *largest = new QLabel(this);
    auto *average = new QLabel(this);
    using TextSignal = void (ZrPerformanceItemModel::*)(const QString &) const;
    // The cast picks the signal overload that carries a QString, the type QLabel::setText takes.
    connect(performanceModel, static_cast<TextSignal>(&ZrPerformanceItemModel::lowestDisplayDataTimeChanged), lowest,
            &QLabel::setText);
    connect(performanceModel, static_cast<TextSignal>(&ZrPerformanceItemModel::largestDisplayDataTimeChanged), largest,
            &QLabel::setText);
    connect(performanceModel, static_cast<TextSignal>(&ZrPerformanceItemModel::averageDisplayDataTimeChanged), average,
            &QLabel::setText);

    auto *times = new QWidget(this);
    auto *form = new QFormLayout(times);
    form->addRow(QStringLiteral("Lowest time (Qt::DisplayRole):"), lowest);
    form->addRow(QStringLiteral("Largest time  (Qt::DisplayRole):"), largest);
    form->addRow(QStringLiteral("Average time  (Qt::DisplayRole):"), average);

    auto *widget = new QWidget(this);
    auto *layout = new QVBoxLayout(widget);
    layout->addWidget(times, 0);
    layout->addWidget(view, 1);
    return widget;
}

QWidget *ZrItemModelDebuWindow::createHierarchyWidget(QAbstractItemModel *model)
{
    // Tree and widget start without a parent; the layout and later the tab widget take them over,
    // and so the window deletes them.
    auto *tree = new QTreeWidget();
    ZrModernGrids::ItemModelHierarchyLinearTreeWidgetVisitor visitor(tree);
    // The visitor fills the tree during this call and is not needed afterwards. Layers stacked on
    // the model later do not appear.
    ZrModernGrids::ItemModelHierarchyParser().parse(model, visitor);
    tree->expandToDepth(0);

    auto *widget = new QWidget();
    auto *layout = new QHBoxLayout(widget);
    layout->addWidget(tree);
    return widget;
}

QWidget *ZrItemModelDebuWindow::createStatisticsWidget(QAbstractItemModel *model)
{
    auto *box = new QGroupBox(QStringLiteral("Statistics"), this);
    auto *form = new QFormLayout(box);
    form->addRow(QStringLiteral("Steps to get item:"), new QLabel(QString::number(proxyDepth(model)), box));

    QElapsedTimer timer;
    timer.start();
    // One read through the whole chain is timed, finding the index included: 250000 ns is shown as
    // 0.25 ms. In a model without rows the index is invalid and its data call returns without
    // asking the model, so the time then covers little more than the index call.
    if (model)
        model->index(0, 0, QModelIndex()).data(Qt::UserRole);
    const double milliseconds = double(timer.nsecsElapsed()) / 1000000.0;
    const QString time = model ? QStringLiteral("%1 (ms)").arg(milliseconds, 0, 'g') : QStringLiteral("0 (ms)");
    form->addRow(QStringLiteral("Time to get item:"), new QLabel(time, box));
    return box;
}
