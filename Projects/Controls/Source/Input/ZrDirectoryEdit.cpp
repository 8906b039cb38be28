/*
 * Sets the mode of the shared path edit to Directory.
 */
#include "ZrDirectoryEdit.h"

ZrDirectoryEdit::ZrDirectoryEdit(QWidget *parent)
    : ZrFileOrDirectoryEdit(Directory, parent)
{
}

ZrDirectoryEdit::~ZrDirectoryEdit() = default;
