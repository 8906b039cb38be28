/*
 * Gives different kinds of item view one common widget interface, so callers connect to signals
 * and slots here instead of to a concrete view class. What differs between the kinds enters
 * through the constructor as callables taking the raw view: one returns its header, while the two
 * factories return functions that switch sorting and sort by a column. Data arrives through
 * setModel(), and modelChanged() tells others, such as the toolbar's column chooser, which model
 * to follow. Row edits go through the objects returned by itemsModel() and itemsNonVisualModel().
 */
#pragma once

#include "ZrControlsExport.h"

#include <QAbstractItemView>
#include <QItemSelection>
#include <QModelIndex>
#include <QWidget>

#include <functional>
#include <memory>

class QHeaderView;
class ZrItemViewCrudModel;
class ZrSettingsStore;

namespace ZrModernGrids {
class ItemCrudModel;
}

// An int Qt::CursorShape shown while the mouse is over the cell.
constexpr int ZrItemCursorShapeRole = Qt::UserRole + 1003;
// Any valid value marks the cell as contextually editable (Alt-press).
constexpr int ZrContextualEditRole = Qt::UserRole + 1004;

// Wraps one raw item view: forwards its signals, adds selection helpers, header persistence,
// Alt-click contextual editing and CRUD helpers. The kinds supply the raw view and the header,
// sorting-switch and sorter accessors; the raw view must emit modelChanged(QAbstractItemModel*).
class ZRCONTROLS_EXPORT ZrItemView : public QWidget
{
    Q_OBJECT

public:
    using HeaderAccessor = std::function<QHeaderView *(QAbstractItemView *)>;
    using SortingSwitchFactory = std::function<std::function<void(bool)>(QAbstractItemView *)>;
    using SorterFactory = std::function<std::function<void(int, Qt::SortOrder)>(QAbstractItemView *)>;

    // The factories are called with a view and hand back a function bound to whatever they need,
    // so this class can sort without knowing the concrete view type.
    ZrItemView(QAbstractItemView *rawView, std::shared_ptr<ZrSettingsStore> store, HeaderAccessor headerAccessor,
               SortingSwitchFactory sortingSwitchFactory, SorterFactory sorterFactory, QWidget *parent);
    ~ZrItemView() override;

    QAbstractItemView *rawView() const;
    QAbstractItemModel *model() const;
    QItemSelectionModel *selectionModel() const;
    QHeaderView *header() const;
    QModelIndex currentIndex() const;
    void setItemDelegate(QAbstractItemDelegate *delegate);
    void setItemDelegateForColumn(int column, QAbstractItemDelegate *delegate);
    void setAllowContextualEditing(bool allow);
    void setHeaderSettingKey(const QString &key, bool storeAsBinary, bool restoreDefaultSorting);
    // The returned object holds a plain pointer to the view, so sharing ownership of it does not
    // keep the view alive. Its edits also move selection, scroll position and focus.
    std::shared_ptr<ZrItemViewCrudModel> itemsModel(int itemRole);
    std::shared_ptr<ZrModernGrids::ItemCrudModel> itemsNonVisualModel(int itemRole) const;

signals:
    void selectedItemChanged(QModelIndex current, QModelIndex previous);
    // Overloaded with the index list version below, so a pointer-to-member connect has to choose
    // one with qOverload.
    void selectedItemsChanged(QItemSelection selected, QItemSelection deselected);
    void selectedItemsChanged(QModelIndexList indexes);
    void modelChanged(QAbstractItemModel *model);
    void activated(QModelIndex index);
    void clicked(QModelIndex index);
    void doubleClicked(QModelIndex index);
    void entered(QModelIndex index);
    void pressed(QModelIndex index);
    void contextualEditRequested(QModelIndex current, QModelIndexList indexesIncludingCurrent, QPoint position);

public slots:
    void setModel(QAbstractItemModel *model);
    void setCurrentIndex(QModelIndex index);
    void sortByColumn(int column, Qt::SortOrder order);
    void scrollTo(QModelIndex index);
    void setSelectionMode(QAbstractItemView::SelectionMode mode);
    void setSortingEnabled(bool enable);
    void clearSelection();
    void selectPrevious();
    void selectNext();
    void selectFirst();
    // The toolbar connects its filterChanged signal here, so this runs whenever a search term
    // changes.
    void selectFirstIfNoneSelected();
    void selectLast();
    void reset();
    void selectItemSelection(QItemSelection selection, bool firstIsCurrent = true);
    void selectIndexes(QModelIndexList indexes, bool firstIsCurrent = true);
    void expand(QModelIndex index);
    void expandAll();
    void collapse(QModelIndex index);
    void collapseAll();

private slots:
    void bindToNewModel(QAbstractItemModel *model);
    void sendSignalAboutCurrentSelectedItems();
    void updateCursor(QPoint position);
    void openDebugWindow();
    void resetCursor();
    void forwardEventualContextualClick(QPoint position);

private:
    void sendKey(int key);

    // Incomplete in this header, which is why the destructor is declared above and has to be
    // defined where Private is complete.
    struct Private;
    std::unique_ptr<Private> d;
};
