/*
 * A path edit for files to save; all other behaviour comes from the base class.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrFileOrDirectoryEdit.h"

class ZRCONTROLS_EXPORT ZrFileSaveEdit : public ZrFileOrDirectoryEdit
{
    Q_OBJECT

public:
    explicit ZrFileSaveEdit(QWidget *parent = nullptr);
    ~ZrFileSaveEdit() override;
};
