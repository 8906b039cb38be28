/*
 * Reads a rectangle from XML attributes and clamps the numbers before they reach QRect: a width of
 * -5 becomes 0, an x of 20000000 becomes 16777215.
 */
#include "ZrStoredGeometry.h"

#include <QXmlStreamAttributes>

namespace {

constexpr int Largest = 16777215; // QWIDGETSIZE_MAX

int bounded(const QXmlStreamAttributes &attributes, const char *name, int lowest)
{
    return qBound(lowest, attributes.value(QLatin1String(name)).toInt(nullptr, 10), Largest);
}

} // namespace

QRect ZrStoredGeometry::rect(const QXmlStreamAttributes &attributes)
{
    return QRect(bounded(attributes, "x", -Largest), bounded(attributes, "y", -Largest),
                 bounded(attributes, "width", 0), bounded(attributes, "height", 0));
}
