/*
 * A QFontComboBox under the library's own type, with no added behaviour.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QFontComboBox>

class ZRCONTROLS_EXPORT ZrFontComboBox : public QFontComboBox
{
    Q_OBJECT

public:
    explicit ZrFontComboBox(QWidget *parent = nullptr);
    ~ZrFontComboBox() override;
};
