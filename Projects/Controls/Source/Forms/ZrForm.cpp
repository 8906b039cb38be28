/*
 * Stacks form parts from top to bottom in the order of the calls; the layout takes over the parent
 * role for each widget added.
 */
#include "ZrForm.h"

#include "ZrFirstFormHeading.h"
#include "ZrFormInput.h"
#include "ZrFormRow.h"
#include "ZrPresetLayouts.h"

ZrForm::ZrForm(QWidget *parent)
    : QWidget(parent)
    , m_layout(new ZrEmbeddableWidgetVBoxLayout(this))
{
}

void ZrForm::addHeading(const QString &text)
{
    // A stretch counts as an item too, so a heading after addStretch() keeps its gap.
    if (m_layout->count() == 0)
        m_layout->addWidget(new ZrFirstFormHeading(text));
    else
        m_layout->addWidget(new ZrFormHeading(text));
}

void ZrForm::addInput(ZrFormInput *input)
{
    m_layout->addWidget(input);
}

void ZrForm::addRow(ZrFormRow *row)
{
    m_layout->addWidget(row);
}

void ZrForm::addWidget(QWidget *widget)
{
    m_layout->addWidget(widget);
}

void ZrForm::addStretch()
{
    m_layout->addStretch(0);
}
