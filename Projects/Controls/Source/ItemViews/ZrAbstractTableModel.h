/*
 * Declares a table model base whose const Qt entry points forward to non-const virtuals, so a
 * subclass may update its own state while it answers.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QAbstractTableModel>

class QMimeData;

// Base of the suite's table models: subclasses implement the non-const data.
class ZRCONTROLS_EXPORT ZrAbstractTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ZrAbstractTableModel(QObject *parent = nullptr);
    ~ZrAbstractTableModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    virtual QVariant data(const QModelIndex &index, int role) = 0;
    // The default gives null, which leaves dragging off.
    virtual QMimeData *mimeData(const QModelIndexList &indexes);
    virtual void retranslateUi();

public slots:
    void checkIntegrity();
};
