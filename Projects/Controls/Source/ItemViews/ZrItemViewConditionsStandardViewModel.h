#pragma once

#include "ZrItemViewConditionsViewModel.h"

#include <QModelIndex>
#include <QString>

class QAbstractItemModel;

// Conditions from a search term, a search target and a sort column; the application turns them
// into its sort and filter data.
class ZRCONTROLS_EXPORT ZrItemViewConditionsStandardViewModel : public ZrItemViewConditionsViewModel
{
    Q_OBJECT

public:
    explicit ZrItemViewConditionsStandardViewModel(QObject *parent = nullptr);

    QString searchTerm() const;

public slots:
    void setSearchTerm(QString searchTerm);
    virtual void setSortOrder(int section, Qt::SortOrder order, QAbstractItemModel *model) = 0;
    virtual void setSearchTarget(QModelIndex index) = 0;

private:
    QString m_searchTerm;
};
