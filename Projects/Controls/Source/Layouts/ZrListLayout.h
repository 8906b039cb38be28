#pragma once

#include "ZrControlsExport.h"

#include <QBoxLayout>

// Rows edge to edge: spacing and margins 0.
class ZRCONTROLS_EXPORT ZrListLayout : public QVBoxLayout
{
public:
    explicit ZrListLayout(QWidget *parent = nullptr);
    ~ZrListLayout() override;
};
