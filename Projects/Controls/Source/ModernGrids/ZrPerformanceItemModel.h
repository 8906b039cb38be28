#pragma once

#include "ZrControlsExport.h"

#include <QIdentityProxyModel>

// Identity proxy that times every display-data fetch of its source (lowest, largest and
// average, in nanoseconds) and shows at most 10 rows under every parent.
class ZRCONTROLS_EXPORT ZrPerformanceItemModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit ZrPerformanceItemModel(QObject *parent = nullptr);
    ~ZrPerformanceItemModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void lowestDisplayDataTimeChanged(qulonglong time) const;
    void largestDisplayDataTimeChanged(qulonglong time) const;
    void averageDisplayDataTimeChanged(double time) const;
    void lowestDisplayDataTimeChanged(const QString &timeInMsecs) const;
    void largestDisplayDataTimeChanged(const QString &timeInMsecs) const;
    void averageDisplayDataTimeChanged(const QString &timeInMsecs) const;

private:
    // Fetches the display text of the index and records how long it took.
    qulonglong measure(const QModelIndex &index, QString *text) const;

    mutable quint64 measureCount = 0;
    mutable double averageTime = 0;
    mutable quint64 lowestTime = 9999999;
    mutable quint64 largestTime = 0;
};
