/*
 * Passes orientation and parent on to QSlider, nothing more.
 */
#include "ZrSlider.h"

ZrSlider::ZrSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
}

ZrSlider::~ZrSlider() = default;
