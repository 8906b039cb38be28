/*
 * Converts alignments to and from names, letters and JSON. The enum values serve as indexes into
 * the text tables, so the order of each table must match its enum. Full names are read without
 * regard to case, while the two-letter form is read strictly in capitals. toFormatedString without
 * translation gives the form that ParseAlignment reads back, for example "CT" for centre and top.
 */
#include "ZrAlignment.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>

namespace {

const char *const kHorizontal[] = {"Left", "Right", "Center"};
const char *const kVertical[] = {"Top", "Bottom", "Center"};
const char *const kHorizontalLetter[] = {"L", "R", "C"};
const char *const kVerticalLetter[] = {"T", "B", "C"};

// Both enums share this search: the index of the matching name becomes the enum value, so "right"
// matches index 1 and gives Right.
template<typename E>
bool fromString(const QString &text, const char *const (&names)[3], E &out)
{
    for (int i = 0; i < 3; ++i) {
        if (text.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) {
            out = static_cast<E>(i);
            return true;
        }
    }
    // An unknown name still sets out, to Center in both enums, so callers must look at the
    // returned bool to tell it from a real "Center".
    out = static_cast<E>(2);
    return false;
}

QString letter(unsigned value, const char *const (&letters)[3], bool translate)
{
    // The range check keeps a value cast from a bad number from reading past the table.
    const char *text = value < 3 ? letters[value] : "?";
    // The letter itself is the translation key, so a translated letter may differ from those
    // ParseAlignment accepts.
    return translate ? QCoreApplication::translate("ZrAlignment", text) : QString::fromLatin1(text);
}

} // namespace

bool ZrAlignment::FromString(const QString &text, ZrAlignmentHorizontal &out)
{
    return fromString(text, kHorizontal, out);
}

bool ZrAlignment::FromString(const QString &text, ZrAlignmentVertical &out)
{
    return fromString(text, kVertical, out);
}

QString ZrAlignment::ToString(ZrAlignmentHorizontal value)
{
    const auto v = static_cast<unsigned>(value);
    return QString::fromLatin1(v < 3 ? kHorizontal[v] : "Unknown");
}

QString ZrAlignment::ToString(ZrAlignmentVertical value)
{
    const auto v = static_cast<unsigned>(value);
    return QString::fromLatin1(v < 3 ? kVertical[v] : "Unknown");
}

QString ZrAlignment::ToFormatedString(ZrAlignmentHorizontal value, bool translate)
{
    return letter(static_cast<unsigned>(value), kHorizontalLetter, translate);
}

QString ZrAlignment::ToFormatedString(ZrAlignmentVertical value, bool translate)
{
    return letter(static_cast<unsigned>(value), kVerticalLetter, translate);
}

ZrAlignment ZrAlignment::ParseAlignment(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    // Starts as left and bottom, and an unreadable letter leaves its half at that default: "RX"
    // gives right and bottom with *ok false.
    ZrAlignment result;
    if (text.size() != 2)
        return result;
    bool good = true;
    switch (text.at(0).unicode()) {
    case 'R': result.horizontal = ZrAlignmentHorizontal::Right; break;
    case 'C': result.horizontal = ZrAlignmentHorizontal::Center; break;
    case 'L': result.horizontal = ZrAlignmentHorizontal::Left; break;
    default: good = false;
    }
    switch (text.at(1).unicode()) {
    case 'T': result.vertical = ZrAlignmentVertical::Top; break;
    case 'C': result.vertical = ZrAlignmentVertical::Center; break;
    case 'B': result.vertical = ZrAlignmentVertical::Bottom; break;
    default: good = false;
    }
    // Set only after both letters were read, so one bad letter is enough for false.
    if (ok)
        *ok = good;
    return result;
}

QString ZrAlignment::toString() const
{
    return QStringLiteral("ZrAlignment[Horizontal: %1, Vertical: %2]").arg(ToString(horizontal), ToString(vertical));
}

QString ZrAlignment::toFormatedString(bool translate) const
{
    return QStringLiteral("%1%2").arg(ToFormatedString(horizontal, translate), ToFormatedString(vertical, translate));
}

QJsonObject ZrAlignment::toJson() const
{
    // Stores the enum numbers, not names: right and top give 1 and 0. Renumbering the enums would
    // change the meaning of stored data.
    return QJsonObject{{QStringLiteral("horizontal"), static_cast<int>(horizontal)},
                       {QStringLiteral("vertical"), static_cast<int>(vertical)},
                       {QStringLiteral("type"), QStringLiteral("ZrAlignment")}};
}
