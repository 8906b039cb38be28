#pragma once

#include "ZrControlsExport.h"

#include <QAbstractListModel>

class QMimeData;

// Base of the suite's list models: subclasses implement the non-const data.
class ZRCONTROLS_EXPORT ZrAbstractListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ZrAbstractListModel(QObject *parent = nullptr);
    ~ZrAbstractListModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    using QObject::parent;
    QModelIndex parent(const QModelIndex &child) const override;
    // One column, also under a valid parent.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;

    virtual QVariant data(const QModelIndex &index, int role) = 0;
    virtual QMimeData *mimeData(const QModelIndexList &indexes);
    virtual void retranslateUi();

public slots:
    void checkIntegrity();
};
