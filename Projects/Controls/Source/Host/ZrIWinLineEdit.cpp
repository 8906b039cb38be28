/*
 * Defines the line edit interface's destructor out of line, in this library.
 */
#include "ZrIWinLineEdit.h"

ZrIWinLineEdit::~ZrIWinLineEdit() = default;
