/*
 * Passes orientation and parent on to QSplitter without adding any behaviour.
 */
#include "ZrSplitter.h"

ZrSplitter::ZrSplitter(QWidget *parent)
    : QSplitter(parent)
{
}

ZrSplitter::ZrSplitter(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
{
}

ZrSplitter::~ZrSplitter() = default;
