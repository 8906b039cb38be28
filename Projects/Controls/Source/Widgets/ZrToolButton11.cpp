/*
 * Hooks its own clicked signal at construction and passes each click to the stored callback, if
 * there is one.
 */
#include "ZrToolButton11.h"

#include "ZrIcon.h"
#include "ZrToolButton.h"

ZrToolButton11::ZrToolButton11(QWidget *parent)
    : ZrToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &ZrToolButton11::slotClicked);
}

ZrToolButton11::~ZrToolButton11() = default;

void ZrToolButton11::onClicked(const std::function<void()> &callback)
{
    // Replaces any earlier callback.
    m_callback = callback;
}

void ZrToolButton11::slotClicked()
{
    if (m_callback)
        m_callback();
}
