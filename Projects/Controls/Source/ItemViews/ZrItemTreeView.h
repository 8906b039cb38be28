#pragma once

#include "ZrItemView.h"

class QTreeView;

// An item view over a tree view; without a store, header settings live in memory.
class ZRCONTROLS_EXPORT ZrItemTreeView : public ZrItemView
{
    Q_OBJECT

public:
    explicit ZrItemTreeView(QWidget *parent = nullptr);
    ZrItemTreeView(const std::shared_ptr<ZrSettingsStore> &store, QWidget *parent);

    QTreeView *rawTreeView() const;
};
