/*
 * A path edit for files to open; all other behaviour comes from the base class.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrFileOrDirectoryEdit.h"

class ZRCONTROLS_EXPORT ZrFileOpenEdit : public ZrFileOrDirectoryEdit
{
    Q_OBJECT

public:
    explicit ZrFileOpenEdit(QWidget *parent = nullptr);
    ~ZrFileOpenEdit() override;
};
