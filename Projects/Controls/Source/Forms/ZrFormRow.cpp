/*
 * Places inputs from left to right in the order they are added.
 */
#include "ZrFormRow.h"

#include "ZrFormInput.h"
#include "ZrPresetLayouts.h"

ZrFormRow::ZrFormRow(QWidget *parent)
    : QWidget(parent)
    , m_layout(new ZrEmbeddableWidgetHBoxLayout(this))
{
}

// The delegated constructor creates m_layout first, which addInput() needs.
ZrFormRow::ZrFormRow(const QList<QPair<ZrFormInput *, int>> &inputs, QWidget *parent)
    : ZrFormRow(parent)
{
    for (const auto &input : inputs)
        addInput(input.first, input.second);
}

void ZrFormRow::addInput(ZrFormInput *input, int stretch)
{
    m_layout->addWidget(input, stretch);
}
