#pragma once

#include "ZrControlsExport.h"

#include <QComboBox>

// A combo box that is editable from construction.
class ZRCONTROLS_EXPORT ZrEditableComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ZrEditableComboBox(QWidget *parent = nullptr);
    ~ZrEditableComboBox() override;
};
