#pragma once

#include "ZrControlsExport.h"

#include <QAbstractTableModel>
#include <QList>

class ZrBarChartModelBar;
class ZrBarChartModelItem;

// Rows are chart items, columns their visible bars. Display: the percentage (the value when it
// is 0); decoration: the colour or a brush of the gradient; edit: the description; user role:
// true where a bar exists. Removals are announced; later changes of items and bars are not.
class ZRCONTROLS_EXPORT ZrBarChartModel : public QAbstractTableModel
{
public:
    explicit ZrBarChartModel(QObject *parent = nullptr);
    // Deletes the items that have no parent object (those of addItem()).
    ~ZrBarChartModel() override;

    ZrBarChartModelItem *addItem();
    void addItem(ZrBarChartModelItem *item);
    ZrBarChartModelBar *itemAt(int row, int column);
    // The caller owns the item.
    ZrBarChartModelItem *takeItem(int row);
    void removeItem(ZrBarChartModelItem *item);
    void clear();

protected:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ZrBarChartModelItem *> m_items;
};
