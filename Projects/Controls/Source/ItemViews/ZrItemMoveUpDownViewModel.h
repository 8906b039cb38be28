#pragma once

#include "ZrControlsExport.h"

#include <QObject>

class ZrItemView;

// Moves the selected rows of a view up or down by writing dense 1-based sort ids (row + 1)
// through the model's setData; a sorting proxy turns them into the new order.
class ZRCONTROLS_EXPORT ZrItemMoveUpDownViewModel : public QObject
{
    Q_OBJECT

public:
    ZrItemMoveUpDownViewModel(ZrItemView *view, QObject *parent);
    ~ZrItemMoveUpDownViewModel() override;

    void setSortIdRole(int role);

public slots:
    void moveUp();
    void moveDown();

private:
    void move(int step, const char *function);
    void ensureValidSortIds();
    int rowToSortId(int row) const { return row + 1; }

    int m_sortIdRole = Qt::UserRole + 1;
    ZrItemView *m_view;
};
