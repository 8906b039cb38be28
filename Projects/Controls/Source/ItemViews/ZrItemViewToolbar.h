#pragma once

#include "ZrControlsExport.h"

#include <QModelIndex>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractItemModel;
class QAction;
class QSortFilterProxyModel;
class ZrItemView;
class ZrSearchInput;

// The bar above an item view: buttons at start and end, the standard actions in the centre and
// search fields that filter the view in memory or report a search term and target.
class ZRCONTROLS_EXPORT ZrItemViewToolbar : public QWidget
{
    Q_OBJECT

public:
    ZrItemViewToolbar(ZrItemView *itemView, QWidget *parent);
    ~ZrItemViewToolbar() override;

    void addActionAtStart(QAction *action);
    void addActionAtEnd(QAction *action);
    void addActionAtCenter(QAction *action);
    void addWidgetAtCenter(QWidget *widget);
    ZrSearchInput *addSearch();
    void addSearchWithTargets(QAbstractItemModel *targets);
    // A fixed-string filter of the proxy on the chosen column; with a role, only the columns
    // whose header data carries it are offered.
    void addInMemorySearch(QSortFilterProxyModel *proxy, std::optional<int> targetRole);

signals:
    void filterActivated(bool isActive);
    void filterChanged();
    void searchTermChanged(QString searchTerm);
    void searchTargetChanged(QModelIndex columnsIndex);

public slots:
    void focusSearch();

private slots:
    void targetSelectionIndexToModelIndex(int index);

private:
    ZrSearchInput *createSearch();

    struct Private;
    std::unique_ptr<Private> d;
};
