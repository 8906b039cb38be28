#pragma once

#include "ZrControlsExport.h"
#include "ZrPagedCollection.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <memory>

class ZrItemView;

// Fills an item view page by page from a paged collection: the first page replaces the rows,
// later ones are appended. A changed filter or sort starts again from the first page.
class ZRCONTROLS_EXPORT ZrPagedItemsViewModel : public QObject
{
    Q_OBJECT

public:
    using Collection = ZrPagedCollection<QList<QVariant>>;
    static const int DefaultPageSize = 100;

    ZrPagedItemsViewModel(ZrItemView *view, const std::shared_ptr<Collection> &collection, int pageSize,
                          QObject *parent);
    ZrPagedItemsViewModel(ZrItemView *view, const std::shared_ptr<Collection> &collection, QObject *parent);
    ~ZrPagedItemsViewModel() override;

    void setItemRole(int role);
    ZrCollectionPage nextPage() const;
    // The parent is ignored: the list is flat.
    bool moreDataAvailable(const QModelIndex &parent) const;
    void fetchMoreData(const QModelIndex &parent);

signals:
    void conditionsChanged();

public slots:
    void load();
    void setFilterAttributes(const QVariant &filterAttributes);
    QVariant filterAttributes() const;
    void setSortAttributes(const QVariant &sortAttributes);

private:
    void arrived(const ZrCollectionPage &page, const QList<QVariant> &items);
    void failed(std::exception_ptr exception);

    struct Private;
    std::unique_ptr<Private> d;
};
