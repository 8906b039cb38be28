#pragma once

#include "ZrItemView.h"

class QTreeView;

// An item view over a flat tree view; without a store, header settings live in memory.
class ZRCONTROLS_EXPORT ZrItemTableView : public ZrItemView
{
    Q_OBJECT

public:
    explicit ZrItemTableView(QWidget *parent = nullptr);
    ZrItemTableView(std::shared_ptr<ZrSettingsStore> store, QWidget *parent);

    QTreeView *rawTreeView() const;
};
