/*
 * A path edit for directories; all other behaviour comes from the base class.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrFileOrDirectoryEdit.h"

class ZRCONTROLS_EXPORT ZrDirectoryEdit : public ZrFileOrDirectoryEdit
{
    Q_OBJECT

public:
    explicit ZrDirectoryEdit(QWidget *parent = nullptr);
    ~ZrDirectoryEdit() override;
};
