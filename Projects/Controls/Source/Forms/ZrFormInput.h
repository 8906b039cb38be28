#pragma once

#include "ZrControlsExport.h"

#include <QWidget>

// A caption above its input widget.
class ZRCONTROLS_EXPORT ZrFormInput : public QWidget
{
public:
    ZrFormInput(const QString &caption, QWidget *input, QWidget *parent = nullptr);
    ZrFormInput(QWidget *caption, QWidget *input, QWidget *parent = nullptr);
};
