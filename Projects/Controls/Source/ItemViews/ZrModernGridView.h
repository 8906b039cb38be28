#pragma once

#include "ZrControlsExport.h"
#include "ZrTreeView.h"

#include <QStringList>

// The tree view of the modern grid look: flat, striped, uniform rows; keeps which items are
// expanded as row paths ("/1/2": the second child of the first top-level row).
class ZRCONTROLS_EXPORT ZrModernGridView : public ZrTreeView
{
    Q_OBJECT

public:
    explicit ZrModernGridView(QWidget *parent = nullptr);
    ~ZrModernGridView() override;

    // The paths of expanded items below parent appended to list; without a list, the paths of
    // all expanded items of the view.
    QStringList saveState(const QModelIndex &parent, QStringList *list = nullptr);
    // Expands the items whose paths are listed; nothing is collapsed.
    void loadState(const QStringList &paths, const QModelIndex &parent = QModelIndex());
};
