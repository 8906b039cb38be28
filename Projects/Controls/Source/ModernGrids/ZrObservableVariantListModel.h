#pragma once

#include "ZrControlsExport.h"
#include "ZrObservableVariantListProxy.h"

#include <QAbstractItemModel>

// A flat model that mirrors an observable list: one row per element, the element under
// Qt::UserRole, no columns of its own. Changes arrive through the list's events only. Until a
// source is bound it answers as an empty model.
class ZRCONTROLS_EXPORT ZrObservableVariantListModel : public QAbstractItemModel
{
public:
    explicit ZrObservableVariantListModel(QObject *parent = nullptr);
    ~ZrObservableVariantListModel() override;

    // Throws std::bad_function_call for an unbound proxy; the model is then unbound.
    void setSource(const ZrObservableVariantListProxy &source);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

private:
    enum Subscription {
        BeforeAdd,
        AfterAdd,
        BeforeAddBatch,
        AfterAddBatch,
        BeforeRemove,
        AfterRemove,
        AfterUpdate,
        BeforeClear,
        AfterClear,
        SubscriptionCount
    };

    void linkTo(ZrObservableVariantListProxy &proxy);
    void unlinkFrom(ZrObservableVariantListProxy &proxy);
    int size() const;

    ZrObservableVariantListProxy m_source;
    bool m_bound = false;
    std::array<QSharedPointer<ZrScope>, SubscriptionCount> listSubscriptions;
};
