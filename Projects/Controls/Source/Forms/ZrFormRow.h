/*
 * Declares a row widget that hands its inputs to one horizontal layout.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QHBoxLayout;
class ZrFormInput;

// Form inputs side by side.
class ZRCONTROLS_EXPORT ZrFormRow : public QWidget
{
public:
    explicit ZrFormRow(QWidget *parent = nullptr);
    // Each pair holds an input and its stretch factor, added in list order.
    ZrFormRow(const QList<QPair<ZrFormInput *, int>> &inputs, QWidget *parent = nullptr);

    void addInput(ZrFormInput *input, int stretch = 0);

private:
    QHBoxLayout *m_layout = nullptr;
};
