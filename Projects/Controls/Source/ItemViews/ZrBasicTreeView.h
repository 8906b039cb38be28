#pragma once

#include "ZrControlsExport.h"

#include <QTreeView>

class ZrStyledItemDelegate;

// The raw view of an item tree view; announces every model it is given.
class ZRCONTROLS_EXPORT ZrBasicTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit ZrBasicTreeView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

signals:
    void modelChanged(QAbstractItemModel *model);

public slots:
    void reset() override;

private:
    ZrStyledItemDelegate *m_delegate;
};
