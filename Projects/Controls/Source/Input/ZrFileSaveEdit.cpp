/*
 * Sets the mode of the shared path edit to SaveFile.
 */
#include "ZrFileSaveEdit.h"

ZrFileSaveEdit::ZrFileSaveEdit(QWidget *parent)
    : ZrFileOrDirectoryEdit(SaveFile, parent)
{
}

ZrFileSaveEdit::~ZrFileSaveEdit() = default;
