/*
 * Sets up an item view on a ZrBasicTreeView, with the accessors that let the base class reach its
 * header and sorting.
 */
#include "ZrItemTreeView.h"

#include "ZrBasicTreeView.h"
#include "ZrInMemorySettingsStore.h"
#include "ZrItemTreeViewAccessors.h"

ZrItemTreeView::ZrItemTreeView(QWidget *parent)
    : ZrItemTreeView(std::make_shared<ZrInMemorySettingsStore>(QMap<QString, QVariant>()), parent)
{
}

ZrItemTreeView::ZrItemTreeView(const std::shared_ptr<ZrSettingsStore> &store, QWidget *parent)
    : ZrItemView(new ZrBasicTreeView(nullptr), store, &ZrItemTreeViewAccessors::header,
                 &ZrItemTreeViewAccessors::sortingSwitch, &ZrItemTreeViewAccessors::sorter, parent)
{
}

QTreeView *ZrItemTreeView::rawTreeView() const
{
    // Unchecked cast; it holds because the constructor creates the raw view itself.
    return static_cast<QTreeView *>(rawView());
}
