#pragma once

#include "ZrAverageWage.h"
#include "ZrBaseExport.h"

#include <QAbstractTableModel>
#include <QList>

// The contribution margins as a table: name, value, currency, time unit and comment.
class ZRBASE_EXPORT ZrContributionMarginModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ZrContributionMarginModel(QObject *parent = nullptr);
    ~ZrContributionMarginModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Replaces the rows (a model reset).
    void setAverageWages(const QList<ZrAverageWage> &wages);

private:
    QList<ZrAverageWage> m_wages;
};
