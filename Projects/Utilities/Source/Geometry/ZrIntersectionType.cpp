/*
 * Compares the findings of the two objects and spells a code out as text.
 */
#include "ZrIntersectionType.h"

#include <QString>

bool ZrIntersectionType::isValid() const
{
    return getHasBoundedIntersectionOrContactObjectA() == getHasBoundedIntersectionOrContactObjectB() &&
           getHasUnboundedIntersectionOrContactObjectA() == getHasUnboundedIntersectionOrContactObjectB();
}

QString ZrIntersectionType::toString() const
{
    // The index is the bit number, so 0xC0 gives "BIA, BIB" and 0 gives an empty string.
    static const char *const texts[] = {"UCA", "UCB", "UIA", "UIB", "BCA", "BCB", "BIA", "BIB"};
    QString text;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(m_code & (1u << bit)))
            continue;
        if (!text.isEmpty())
            text += QLatin1String(", ");
        text += QLatin1String(texts[bit]);
    }
    return text;
}
