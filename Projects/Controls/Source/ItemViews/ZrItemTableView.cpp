/*
 * Sets up an item view on a ZrBasicTableView, handing the base class the tree accessors for header
 * and sorting.
 */
#include "ZrItemTableView.h"

#include "ZrBasicTableView.h"
#include "ZrInMemorySettingsStore.h"
#include "ZrItemTreeViewAccessors.h"

ZrItemTableView::ZrItemTableView(QWidget *parent)
    : ZrItemTableView(std::make_shared<ZrInMemorySettingsStore>(QMap<QString, QVariant>()), parent)
{
}

ZrItemTableView::ZrItemTableView(std::shared_ptr<ZrSettingsStore> store, QWidget *parent)
    : ZrItemView(new ZrBasicTableView(nullptr), std::move(store), &ZrItemTreeViewAccessors::header,
                 &ZrItemTreeViewAccessors::sortingSwitch, &ZrItemTreeViewAccessors::sorter, parent)
{
}

QTreeView *ZrItemTableView::rawTreeView() const
{
    // The cast is unchecked and relies on the constructor having passed a QTreeView as the raw
    // view.
    return static_cast<QTreeView *>(rawView());
}
