#pragma once

#include "ZrControlsExport.h"

#include <QObject>
#include <QPointer>

class QAbstractItemModel;

// Turns a sort request on a header section into the model's own sort attribute, read from the
// section's header data for the role.
class ZRCONTROLS_EXPORT ZrSortColumnToAttributes : public QObject
{
    Q_OBJECT

public:
    ZrSortColumnToAttributes(int role, QObject *parent);
    ~ZrSortColumnToAttributes() override;

    // Not owned; a model deleted by its owner is forgotten.
    void setModel(QAbstractItemModel *model);

public slots:
    void updateSort(int column, Qt::SortOrder order);

signals:
    void sortChanged(int attribute, Qt::SortOrder order);

private:
    int m_role;
    QPointer<QAbstractItemModel> m_model;
};
