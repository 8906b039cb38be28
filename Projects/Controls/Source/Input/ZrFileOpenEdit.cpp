/*
 * Sets the mode of the shared path edit to OpenFile.
 */
#include "ZrFileOpenEdit.h"

ZrFileOpenEdit::ZrFileOpenEdit(QWidget *parent)
    : ZrFileOrDirectoryEdit(OpenFile, parent)
{
}

ZrFileOpenEdit::~ZrFileOpenEdit() = default;
