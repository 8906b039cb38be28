/*
 * Passes the parent on to QFontComboBox and changes nothing else.
 */
#include "ZrFontComboBox.h"

ZrFontComboBox::ZrFontComboBox(QWidget *parent)
    : QFontComboBox(parent)
{
}

ZrFontComboBox::~ZrFontComboBox() = default;
