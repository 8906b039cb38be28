#pragma once

#include "ZrControlsExport.h"

#include <QObject>
#include <QVariant>

// Carries the sort and filter conditions of a paged view to its loader as opaque values that
// the application defines.
class ZRCONTROLS_EXPORT ZrItemViewConditionsViewModel : public QObject
{
    Q_OBJECT

public:
    explicit ZrItemViewConditionsViewModel(QObject *parent = nullptr);

    virtual QVariant sortData() = 0;
    virtual QVariant filterData() = 0;

signals:
    void sortChanged(QVariant sortData);
    void filterChanged(QVariant filterData);

protected:
    virtual void updateFilter();
    virtual void updateSort();
};
