#pragma once

#include "ZrControlsExport.h"

#include <QSortFilterProxyModel>

// Keeps the rows whose column 0 holds a value for the role; the base's pattern is not consulted.
class ZRCONTROLS_EXPORT ZrRoleValueExistsFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    ZrRoleValueExistsFilterProxyModel(int role, QObject *parent);
    ZrRoleValueExistsFilterProxyModel(int role, QAbstractItemModel *source, QObject *parent);
    ~ZrRoleValueExistsFilterProxyModel() override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    int m_role;
};
