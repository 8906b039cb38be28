/*
 * Stacks a caption and its input with small DPI-scaled spacing.
 */
#include "ZrFormInput.h"

#include "ZrHighDpi.h"

#include <QLabel>
#include <QVBoxLayout>

// The label starts without a parent; adding it to the layout in the other constructor makes this
// widget its parent.
ZrFormInput::ZrFormInput(const QString &caption, QWidget *input, QWidget *parent)
    : ZrFormInput(new QLabel(caption), input, parent)
{
}

ZrFormInput::ZrFormInput(QWidget *caption, QWidget *input, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    const int margin = ZrHighDpi::getDpiAdjustedMargin(0);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(1));
    layout->addWidget(caption);
    layout->addWidget(input);
}
