#pragma once

#include "ZrControlsExport.h"

#include <QWidget>

class QVBoxLayout;
class ZrFormInput;
class ZrFormRow;

// A column of headings, captioned inputs, rows of inputs and other widgets.
class ZRCONTROLS_EXPORT ZrForm : public QWidget
{
public:
    explicit ZrForm(QWidget *parent = nullptr);

    // The first item of the form gets a heading without the gap above.
    void addHeading(const QString &text);
    void addInput(ZrFormInput *input);
    void addRow(ZrFormRow *row);
    void addWidget(QWidget *widget);
    void addStretch();

private:
    QVBoxLayout *m_layout = nullptr;
};
