/*
 * A pair of horizontal and vertical alignment with its text and JSON conversions. The two fields
 * are public and independent, so any combination is valid, and equality compares just these two.
 */
#pragma once

#include "ZrUtilitiesExport.h"

#include <cstdint>

class QJsonObject;
class QString;

// The numbers index the name and letter tables and are written to JSON, so a new or moved value
// needs matching changes there.
enum class ZrAlignmentHorizontal : uint8_t { Left = 0, Right = 1, Center = 2 };
enum class ZrAlignmentVertical : uint8_t { Top = 0, Bottom = 1, Center = 2 };

// How one shape is aligned to another; left/bottom by default.
class ZRUTILITIES_EXPORT ZrAlignment
{
public:
    ZrAlignment() = default;
    ZrAlignment(ZrAlignmentHorizontal h, ZrAlignmentVertical v) : horizontal(h), vertical(v) {}

    bool operator==(const ZrAlignment &o) const { return horizontal == o.horizontal && vertical == o.vertical; }
    bool operator!=(const ZrAlignment &o) const { return !(*this == o); }

    // False when the name is unknown; out is then Center, not its earlier value.
    static bool FromString(const QString &text, ZrAlignmentHorizontal &out);
    static bool FromString(const QString &text, ZrAlignmentVertical &out);
    static QString ToString(ZrAlignmentHorizontal value);
    static QString ToString(ZrAlignmentVertical value);
    // Gives one letter, or "?" for a value outside the enum.
    static QString ToFormatedString(ZrAlignmentHorizontal value, bool translate);
    static QString ToFormatedString(ZrAlignmentVertical value, bool translate);
    // Two letters, horizontal (R, C, L) then vertical (T, C, B).
    static ZrAlignment ParseAlignment(const QString &text, bool *ok = nullptr);

    QString toString() const;
    QString toFormatedString(bool translate) const;
    QJsonObject toJson() const;

    // These defaults also stand in for letters that ParseAlignment can't read.
    ZrAlignmentHorizontal horizontal = ZrAlignmentHorizontal::Left;
    ZrAlignmentVertical vertical = ZrAlignmentVertical::Bottom;
};
