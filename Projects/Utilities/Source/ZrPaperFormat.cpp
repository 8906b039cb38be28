/*
 * Builds paper formats from a table row, a custom extent or text, and answers queries about them.
 * The literal rows in kRows are turned once into a table of full rows, which paperRow looks up by
 * the number of the paper size. The factories validate and return the invalid format on bad input;
 * they do not throw or report a reason. A standard format carries empty fields, which the getters
 * take as the sign to read the row instead. toStringFormat and fromStringFormat are counterparts
 * and must change together.
 */
#include "ZrPaperFormat.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace {

// Highest row number. The arrays have one slot more, because row 0 stands for no size.
constexpr int LastRow = 130;

// One finished table entry. The key is the text form of the row, while displayName is for showing
// and may repeat: A4 and A4_PS both show "A4".
struct PaperRow
{
    ZrDimension size;
    ZrUnit unit;
    QString displayName;
    QString key;
    ZrPaperSize alternative = ZrPaperSize::Invalid;
};

// Plain literal form of a row, which lets kRows be constexpr; buildTable makes the strings,
// dimension and unit from it.
struct RowSource
{
    double width;
    double height;
    const char *key;
};

// Portrait extents as listed (some sheets are wider than high and stay so); rows 1 to 44 and
// 51 to 130 in millimetres, 45 to 49 in PostScript points.
constexpr RowSource kRows[LastRow + 1] = {
    {0.0, 0.0, ""}, // 0
    {841.0, 1189.0, "A0"}, // 1
    {594.0, 841.0, "A1"}, // 2
    {420.0, 594.0, "A2"}, // 3
    {297.0, 420.0, "A3"}, // 4
    {210.0, 297.0, "A4"}, // 5
    {148.0, 210.0, "A5"}, // 6
    {105.0, 148.0, "A6"}, // 7
    {74.0, 105.0, "A7"}, // 8
    {52.0, 74.0, "A8"}, // 9
    {37.0, 52.0, "A9"}, // 10
    {26.0, 37.0, "A10"}, // 11
    {1000.0, 1414.0, "B0"}, // 12
    {707.0, 1000.0, "B1"}, // 13
    {500.0, 707.0, "B2"}, // 14
    {353.0, 500.0, "B3"}, // 15
    {250.0, 353.0, "B4"}, // 16
    {176.0, 250.0, "B5"}, // 17
    {125.0, 176.0, "B6"}, // 18
    {88.0, 125.0, "B7"}, // 19
    {62.0, 88.0, "B8"}, // 20
    {44.0, 62.0, "B9"}, // 21
    {31.0, 44.0, "B10"}, // 22
    {917.0, 1297.0, "C0"}, // 23
    {648.0, 917.0, "C1"}, // 24
    {458.0, 648.0, "C2"}, // 25
    {324.0, 458.0, "C3"}, // 26
    {229.0, 324.0, "C4"}, // 27
    {162.0, 229.0, "C5"}, // 28
    {114.0, 162.0, "C6"}, // 29
    {81.0, 114.0, "C7"}, // 30
    {57.0, 81.0, "C8"}, // 31
    {40.0, 57.0, "C9"}, // 32
    {28.0, 40.0, "C10"}, // 33
    {771.0, 1091.0, "D0"}, // 34
    {545.0, 771.0, "D1"}, // 35
    {385.0, 545.0, "D2"}, // 36
    {272.0, 385.0, "D3"}, // 37
    {192.0, 272.0, "D4"}, // 38
    {136.0, 192.0, "D5"}, // 39
    {96.0, 136.0, "D6"}, // 40
    {68.0, 96.0, "D7"}, // 41
    {0.0, 0.0, "D8"}, // 42
    {0.0, 0.0, "D9"}, // 43
    {0.0, 0.0, "D10"}, // 44
    {2384.0, 3370.0, "A0_PS"}, // 45
    {1684.0, 2384.0, "A1_PS"}, // 46
    {1190.0, 1684.0, "A2_PS"}, // 47
    {842.0, 1190.0, "A3_PS"}, // 48
    {595.0, 842.0, "A4_PS"}, // 49
    {0.0, 0.0, ""}, // 50
    {215.9, 279.4, "Letter"}, // 51
    {215.9, 355.6, "Legal"}, // 52
    {190.5, 254.0, "Executive"}, // 53
    {163.0, 229.0, "C5E"}, // 54
    {104.8, 241.3, "Comm10E"}, // 55
    {110.0, 220.0, "DLE"}, // 56
    {210.0, 330.0, "Folio"}, // 57
    {431.8, 279.4, "Ledger"}, // 58
    {279.4, 431.8, "Tabloid"}, // 59
    {322.0, 445.0, "A3Extra"}, // 60
    {235.5, 322.3, "A4Extra"}, // 61
    {210.0, 330.0, "A4Plus"}, // 62
    {174.0, 235.0, "A5Extra"}, // 63
    {201.0, 276.0, "ISOB5Extra"}, // 64
    {1030.0, 1456.0, "B0(Jis)"}, // 65
    {728.0, 1030.0, "B1(Jis)"}, // 66
    {515.0, 728.0, "B2(Jis)"}, // 67
    {364.0, 515.0, "B3(Jis)"}, // 68
    {257.0, 364.0, "B4(Jis)"}, // 69
    {182.0, 257.0, "B5(Jis)"}, // 70
    {128.0, 182.0, "B6(Jis)"}, // 71
    {91.0, 128.0, "B7(Jis)"}, // 72
    {64.0, 91.0, "B8(Jis)"}, // 73
    {45.0, 64.0, "B9(Jis)"}, // 74
    {32.0, 45.0, "B10(Jis)"}, // 75
    {431.8, 558.8, "AnsiC"}, // 76
    {558.8, 863.6, "AnsiD"}, // 77
    {863.6, 1118.0, "AnsiE"}, // 78
    {241.3, 381.0, "LegalExtra"}, // 79
    {241.3, 304.8, "LetterExtra"}, // 80
    {215.9, 322.3, "LetterPlus"}, // 81
    {304.8, 457.2, "TabloidExtra"}, // 82
    {228.6, 304.8, "ARCHA"}, // 83
    {304.8, 457.2, "ARCHB"}, // 84
    {457.2, 609.6, "ARCHC"}, // 85
    {609.6, 914.4, "ARCHD"}, // 86
    {914.4, 1219.0, "ARCHE"}, // 87
    {177.8, 228.6, "7x9"}, // 88
    {203.2, 254.0, "8x10"}, // 89
    {228.6, 279.4, "9x11"}, // 90
    {228.6, 304.8, "9x12"}, // 91
    {254.0, 279.4, "10x11"}, // 92
    {254.0, 330.2, "10x13"}, // 93
    {254.0, 355.6, "10x14"}, // 94
    {304.8, 279.4, "12x11"}, // 95
    {381.0, 279.4, "15x11"}, // 96
    {184.2, 266.7, "ExecutiveStandard"}, // 97
    {215.9, 275.1, "Quarto"}, // 98
    {139.7, 215.9, "Statement"}, // 99
    {227.0, 356.0, "SuperA"}, // 100
    {305.0, 487.0, "SuperB"}, // 101
    {100.0, 148.0, "Postcard"}, // 102
    {200.0, 148.0, "DoublePostcard"}, // 103
    {146.0, 215.0, "PRC16K"}, // 104
    {97.0, 151.0, "PRC32K"}, // 105
    {97.0, 151.0, "PRC32KBig"}, // 106
    {377.8, 279.4, "FanFoldUS"}, // 107
    {215.9, 304.8, "FanFoldGerman"}, // 108
    {215.9, 330.0, "FanFoldGermanLegal"}, // 109
    {176.0, 125.0, "EnvISOB6"}, // 110
    {114.0, 229.0, "EnvC65"}, // 111
    {98.4, 225.4, "Env9"}, // 112
    {114.3, 263.5, "Env11"}, // 113
    {120.7, 279.4, "Env12"}, // 114
    {127.0, 292.1, "Env14"}, // 115
    {98.43, 190.5, "EnvMonarch"}, // 116
    {92.08, 165.1, "EnvPersonal"}, // 117
    {120.0, 235.0, "EnvChou3"}, // 118
    {90.0, 205.0, "EnvChou4"}, // 119
    {220.0, 220.0, "EnvInvite"}, // 120
    {110.0, 230.0, "EnvItalian"}, // 121
    {240.0, 332.0, "EnvKaku2"}, // 122
    {216.0, 277.0, "EnvKaku3"}, // 123
    {102.0, 165.0, "EnvPRC1"}, // 124
    {102.0, 176.0, "EnvPRC2"}, // 125
    {110.0, 208.0, "EnvPRC4"}, // 126
    {120.0, 230.0, "EnvPRC6"}, // 127
    {160.0, 230.0, "EnvPRC7"}, // 128
    {120.0, 309.0, "EnvPRC8"}, // 129
    {105.0, 235.0, "EnvYou4"}, // 130
};

using PaperTable = std::array<PaperRow, LastRow + 1>;

// Fills the rows in two passes. The second overrides unit and name of the point rows and copies
// keys set by the first, so the order matters.
PaperTable buildTable()
{
    PaperTable table;
    for (int row = 1; row <= LastRow; ++row) {
        // The custom row keeps its default fields, so a custom format without a name of its own
        // gets an empty one.
        if (row == int(ZrPaperSize::Custom))
            continue;
        PaperRow &entry = table[row];
        entry.size = ZrDimension(kRows[row].width, kRows[row].height);
        entry.key = QString::fromLatin1(kRows[row].key);
        entry.displayName = entry.key;
        entry.unit = ZrUnit::MILLIMETRE();
    }
    // Pairs A0 to A4 with A0_PS to A4_PS, which relies on both groups being consecutive in
    // ZrPaperSize. With i = 4, A4_PS gets points and the name "A4", and A4 gets A4_PS as its
    // alternative. The link goes one way: the point rows keep Invalid as theirs.
    for (int i = 0; i < 5; ++i) {
        PaperRow &points = table[int(ZrPaperSize::A0_PS) + i];
        points.unit = ZrUnit::POST_SCRIPT_POINTS();
        points.displayName = table[int(ZrPaperSize::A0) + i].key;
        table[int(ZrPaperSize::A0) + i].alternative = ZrPaperSize(int(ZrPaperSize::A0_PS) + i);
    }
    return table;
}

// Row 0 for values that name no row.
const PaperRow &paperRow(ZrPaperSize size)
{
    // Built at the first call and kept until the program ends, so the returned row references stay
    // valid.
    static const PaperTable table = buildTable();
    const int row = int(size);
    return table[row <= LastRow ? row : 0];
}

// Accepts Custom as well, which fromCustom needs; fromPaperSize has to exclude it separately.
bool namesRow(ZrPaperSize size)
{
    return size != ZrPaperSize::Invalid && int(size) <= LastRow;
}

// Shortest text that reads back to the same double; for up to six significant digits below
// 10^6 the same as 'g' with six digits.
QString extentText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The number at the start of a width or height part ("215.9", "1e+06"); the rest is the unit.
int numberLength(const QString &part)
{
    // Signs and a leading point do not match, so "-5" and ".5" give length 0. The exponent is
    // there because extentText can write large values as "1e+06", which gives length 5.
    static const QRegularExpression number(QStringLiteral("^[0-9]+(?:\\.[0-9]+)?(?:[eE][+-]?[0-9]+)?"));
    const QRegularExpressionMatch match = number.match(part);
    return match.hasMatch() ? match.capturedLength() : 0;
}

} // namespace

// These constants are made during static initialisation. fromPaperSize only checks the number and
// does not look up a row, so they do not cause the table to be built.
const ZrPaperFormat ZrPaperFormat::DIN_A0 = ZrPaperFormat::fromPaperSize(ZrPaperSize::A0);
const ZrPaperFormat ZrPaperFormat::DIN_A1 = ZrPaperFormat::fromPaperSize(ZrPaperSize::A1);
const ZrPaperFormat ZrPaperFormat::DIN_A2 = ZrPaperFormat::fromPaperSize(ZrPaperSize::A2);
const ZrPaperFormat ZrPaperFormat::DIN_A3 = ZrPaperFormat::fromPaperSize(ZrPaperSize::A3);
const ZrPaperFormat ZrPaperFormat::DIN_A4 = ZrPaperFormat::fromPaperSize(ZrPaperSize::A4);
const ZrPaperFormat ZrPaperFormat::DIN_A0_PS = ZrPaperFormat::fromPaperSize(ZrPaperSize::A0_PS);
const ZrPaperFormat ZrPaperFormat::DIN_A1_PS = ZrPaperFormat::fromPaperSize(ZrPaperSize::A1_PS);
const ZrPaperFormat ZrPaperFormat::DIN_A2_PS = ZrPaperFormat::fromPaperSize(ZrPaperSize::A2_PS);
const ZrPaperFormat ZrPaperFormat::DIN_A3_PS = ZrPaperFormat::fromPaperSize(ZrPaperSize::A3_PS);
const ZrPaperFormat ZrPaperFormat::DIN_A4_PS = ZrPaperFormat::fromPaperSize(ZrPaperSize::A4_PS);
const ZrPaperFormat ZrPaperFormat::INVALID;

// Stores the fields unchecked; fromPaperSize and fromCustom validate before they call it.
ZrPaperFormat::ZrPaperFormat(ZrPaperSize paperSize, const QString &name, const ZrDimension &size, const ZrUnit &unit)
    : m_paperSize(paperSize)
    , m_name(name)
    , m_size(size)
    , m_unit(unit)
{
}

ZrPaperFormat ZrPaperFormat::fromPaperSize(ZrPaperSize size)
{
    if (!namesRow(size) || size == ZrPaperSize::Custom)
        return ZrPaperFormat();
    // Empty extent and invalid unit together mark a format that takes both from its row.
    // fromCustom refuses either, so extent and unit come from the same source.
    return ZrPaperFormat(size, QString(), ZrDimension(), ZrUnit());
}

ZrPaperFormat ZrPaperFormat::fromCustom(const ZrDimension &size, ZrOrientation orientation,
                                        const ZrUnit &unit, const QString &name)
{
    return fromCustom(size, orientation, unit, ZrPaperSize::Custom, name);
}

ZrPaperFormat ZrPaperFormat::fromCustom(const ZrDimension &size, ZrOrientation orientation,
                                        const ZrUnit &unit, ZrPaperSize paperSize, const QString &name)
{
    if (size.isEmpty() || size.isHeightOrWidthNegative() || !unit.isValid() || !namesRow(paperSize))
        return ZrPaperFormat();
    // A landscape 297 x 210 is stored as 210 x 297, and getSize exchanges it again when asked for
    // Landscape.
    const ZrDimension portrait = orientation == ZrOrientation::Portrait ? size : size.swappedWithAndHeight();
    return ZrPaperFormat(paperSize, name, portrait, unit);
}

// Reads either a row key or an extent with unit and optional name. Text without a slash is taken
// as a key, which works because no key in kRows contains one.
ZrPaperFormat ZrPaperFormat::fromStringFormat(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() == 1) {
        for (int row = 1; row <= LastRow; ++row) {
            const ZrPaperSize size = ZrPaperSize(row);
            // Case is ignored, so "a4" finds A4.
            if (paperRow(size).key.compare(text, Qt::CaseInsensitive) == 0)
                return fromPaperSize(size);
        }
        return ZrPaperFormat();
    }

    const QString &widthPart = parts.at(0);
    const QString &heightPart = parts.at(1);
    const int widthLength = numberLength(widthPart);
    const int heightLength = numberLength(heightPart);
    // Each side needs a number followed by a unit, so "210/297" is refused.
    if (widthLength == 0 || heightLength == 0 || widthLength == widthPart.size()
        || heightLength == heightPart.size())
        return ZrPaperFormat();

    const ZrUnit unit = ZrUnit::FromString(widthPart.mid(widthLength), ZrUnit());
    const ZrUnit heightUnit = ZrUnit::FromString(heightPart.mid(heightLength), ZrUnit());
    // A format holds one unit for both sides, so sides in different units are refused, not
    // converted.
    if (!unit.isValid() || !heightUnit.isValid() || unit != heightUnit)
        return ZrPaperFormat();

    bool widthOk = false;
    bool heightOk = false;
    const double width = widthPart.leftRef(widthLength).toDouble(&widthOk);
    const double height = heightPart.leftRef(heightLength).toDouble(&heightOk);
    // The pattern has already checked the form; the flags still catch a number too large for a
    // double, such as "1e999".
    if (!widthOk || !heightOk)
        return ZrPaperFormat();

    QString name;
    // Slashes within a name arrive escaped, so the third part is the whole name and further parts
    // are ignored.
    if (parts.size() > 2) {
        name = parts.at(2);
        name.replace(QLatin1String("%20"), QLatin1String(" "));
        name.replace(QLatin1String("%2F"), QLatin1String("/"));
    }
    // Text always gives the extent as stored, hence Portrait: a sheet wider than high stays so.
    // Zero sides are refused in fromCustom.
    return fromCustom(ZrDimension(width, height), ZrOrientation::Portrait, unit, name);
}

QString ZrPaperFormat::toStringFormat() const
{
    if (!isValid())
        return QString();
    // Any format under a standard row is written as the key alone, even when fromCustom gave it an
    // extent or name of its own.
    if (!isCustom())
        return paperRow(m_paperSize).key;

    const QString unitText = ZrUnit::ToString(m_unit, QString());
    // Without a unit text the result could not be read back, so nothing is written.
    if (unitText.isEmpty())
        return QString();
    // The arg overload with several strings replaces all markers in one pass, so inserted text is
    // not searched for markers again.
    QString text = QStringLiteral("%1%2/%3%4")
                       .arg(extentText(m_size.getWidth()), unitText, extentText(m_size.getHeight()), unitText);
    QString name = getName();
    if (!name.isEmpty()) {
        static const QRegularExpression whitespace(QStringLiteral("\\s"));
        // Every whitespace character becomes "%20", so a tab in the name reads back as a blank.
        name.replace(whitespace, QStringLiteral("%20"));
        name.replace(QLatin1Char('/'), QLatin1String("%2F"));
        text += QLatin1Char('/') + name;
    }
    return text;
}

// The format's own name wins over the row's. For DIN_A4_PS this gives "A4", where toStringFormat
// gives "A4_PS".
QString ZrPaperFormat::getName() const
{
    if (!isValid())
        return QString();
    return m_name.isEmpty() ? paperRow(m_paperSize).displayName : m_name;
}

ZrPaperSize ZrPaperFormat::getPaperSizeAlt() const
{
    return isValid() ? paperRow(m_paperSize).alternative : ZrPaperSize::Invalid;
}

// Yields the invalid format for sizes without an alternative, since fromPaperSize refuses Invalid.
ZrPaperFormat ZrPaperFormat::getPaperFormatAlt() const
{
    return fromPaperSize(getPaperSizeAlt());
}

ZrDimension ZrPaperFormat::getSize(ZrOrientation orientation) const
{
    if (!isValid())
        return ZrDimension();
    // Portrait means as stored, not higher than wide: Ledger gives 431.8 x 279.4 for Portrait and
    // 279.4 x 431.8 for Landscape. Rows D8 to D10 have no extent in the table and give zero sides.
    const ZrDimension size = m_size.isEmpty() ? paperRow(m_paperSize).size : m_size;
    return orientation == ZrOrientation::Landscape ? size.swappedWithAndHeight() : size;
}

ZrDimension ZrPaperFormat::getSize(const ZrUnit &unit, ZrOrientation orientation) const
{
    // getUnit falls back to the row just as the extent does, so the conversion starts from the
    // unit the numbers are in.
    return getSize(orientation).converted(getUnit(), unit);
}

ZrUnit ZrPaperFormat::getUnit() const
{
    if (!isValid())
        return ZrUnit();
    return m_unit.isValid() ? m_unit : paperRow(m_paperSize).unit;
}

// Leaves out the name, which operator== compares: formats that differ only in name share a hash,
// and equal formats still have equal hashes.
unsigned int ZrPaperFormat::hash() const
{
    if (!isValid())
        return 0xFFFFFFFFu;
    // The shift frees the low byte for the paper size, which fits because rows end at 130; row 5
    // gives a low byte of 0x05. Shifting the unit hash by one keeps equal size and unit hashes
    // from cancelling out in the exclusive or.
    return ((m_size.hash() ^ (m_unit.hash() << 1)) << 8) | static_cast<unsigned int>(m_paperSize);
}

// Compares what is stored, not what the getters answer: a custom 210 x 297 millimetre format
// differs from DIN_A4.
bool ZrPaperFormat::operator==(const ZrPaperFormat &other) const
{
    return m_paperSize == other.m_paperSize && m_name == other.m_name && m_size == other.m_size
        && m_unit == other.m_unit;
}

QString ZrPaperFormat::toString() const
{
    // An empty text form covers the invalid format and also a custom one whose unit has no text;
    // both show as INVALID.
    const QString format = toStringFormat();
    return QStringLiteral("ZrPaperFormat[%1]").arg(format.isEmpty() ? QStringLiteral("INVALID") : format);
}
