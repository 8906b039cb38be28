/*
 * Implements the box, grid, form, list and square layouts as thin layers over Qt's. Clearing goes
 * to the shared functions of ZrLayoutClearing, and only the square layout changes how items are
 * placed.
 */
#include "ZrLayouts.h"

#include "ZrLayoutClearing.h"

ZrVBoxLayout::ZrVBoxLayout(QWidget *parent)
    : QVBoxLayout(parent)
{
}

ZrVBoxLayout::~ZrVBoxLayout() = default;

void ZrVBoxLayout::clear()
{
    clearLayout(this);
}

void ZrVBoxLayout::clearCorrectly()
{
    // Unlike clear(), this also schedules the direct widgets for deletion and deletes nested
    // layouts.
    ClearLayoutCorrectly(this);
}

ZrHBoxLayout::ZrHBoxLayout() = default;

ZrHBoxLayout::ZrHBoxLayout(QWidget *parent)
    : QHBoxLayout(parent)
{
}

ZrHBoxLayout::~ZrHBoxLayout() = default;

void ZrHBoxLayout::clear()
{
    clearLayout(this);
}

ZrGridLayout::ZrGridLayout() = default;

ZrGridLayout::ZrGridLayout(QWidget *parent)
    : QGridLayout(parent)
{
}

ZrGridLayout::~ZrGridLayout() = default;

void ZrGridLayout::clear()
{
    clearLayout(this);
}

ZrFormLayout::ZrFormLayout(QWidget *parent)
    : QFormLayout(parent)
{
}

ZrFormLayout::~ZrFormLayout() = default;

void ZrFormLayout::clear()
{
    clearLayout(this);
}

ZrListLayout::ZrListLayout(QWidget *parent)
    : QVBoxLayout(parent)
{
    // Set explicitly, since Qt would otherwise take both from the style.
    setSpacing(0);
    setContentsMargins(0, 0, 0, 0);
}

ZrListLayout::~ZrListLayout() = default;

ZrAspectRatioBoxLayout::ZrAspectRatioBoxLayout(QBoxLayout::Direction direction, QWidget *parent)
    : QBoxLayout(direction, parent)
{
}

ZrAspectRatioBoxLayout::~ZrAspectRatioBoxLayout() = default;

void ZrAspectRatioBoxLayout::setGeometry(const QRect &rect)
{
    QRect square = rect;
    if (rect.width() > rect.height())
        square.setWidth(rect.height());
    else if (rect.height() > rect.width())
        square.setHeight(rect.width());
    // Resizing kept the top left corner, so the square is moved by the distance between the
    // centres.
    square.translate(rect.center() - square.center());
    QBoxLayout::setGeometry(square);
}
