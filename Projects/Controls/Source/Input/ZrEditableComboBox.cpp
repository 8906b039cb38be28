/*
 * Turns editing on during construction, so a line edit exists from then on.
 */
#include "ZrEditableComboBox.h"

ZrEditableComboBox::ZrEditableComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
}

ZrEditableComboBox::~ZrEditableComboBox() = default;
