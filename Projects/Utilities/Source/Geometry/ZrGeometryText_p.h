#pragma once

#include <QString>

namespace ZrGeometryText {

// A number as the text forms print it: 'g' format, default precision.
inline QString num(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace ZrGeometryText
