#pragma once

#include "ZrControlsExport.h"
#include "ZrStyledItemDelegate.h"

// The suite's delegate for tree views; paints as the styled item delegate.
class ZRCONTROLS_EXPORT ZrStyledTreeDelegate : public ZrStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZrStyledTreeDelegate(QObject *parent = nullptr);
    ~ZrStyledTreeDelegate() override;
};
