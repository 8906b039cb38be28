/*
 * Builds paper formats from a row number, from explicit extents or from a text key, and checks
 * that all three ways agree. A standard format is identified by its row and takes name, unit and
 * extents from a table, while a custom one carries its own. The text form links them: a row writes
 * its key, a custom format writes its portrait extents and escaped name, and reading turns either
 * back into a format. Input that fits neither gives one shared invalid value, compared here field
 * by field. The last test ties equality and hash to the stored fields instead of the answers the
 * getters give.
 */
#include "ZrPaperFormat.h"

#include "ZrHash.h"

#include <gtest/gtest.h>

namespace {

// Casts the plain number, so a test can also ask for rows that have no format, such as 0, 50 or
// 131.
ZrPaperFormat paperRow(int row)
{
    return ZrPaperFormat::fromPaperSize(ZrPaperSize(row));
}

QString paperText(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Writes each row as its key and reads the key back. Equality alone would not show which row was
// found, so the row number is compared as well.
TEST(ZrPaperFormat, EveryRowKeyReadsBackToItsRow)
{
    for (int row = 1; row <= 130; ++row) {
        // Row 50 is a gap in the numbering: it gives the invalid format, as the refusals further
        // down check, so it has no key to read back.
        if (row == 50)
            continue;
        const ZrPaperFormat format = paperRow(row);
        // Stops the whole test here, because an invalid format writes an empty key and every later
        // check on the row would fail for that one reason.
        ASSERT_TRUE(format.isValid()) << row;
        EXPECT_FALSE(format.isCustom()) << row;
        const QString key = format.toStringFormat();
        EXPECT_EQ(ZrPaperFormat::fromStringFormat(key), format) << row << " " << qPrintable(key);
        // Keys are matched without regard to case, so "a4" finds the same row as "A4".
        EXPECT_EQ(ZrPaperFormat::fromStringFormat(key.toLower()), format) << row << " " << qPrintable(key);
        EXPECT_EQ(ZrPaperFormat::fromStringFormat(key).getPaperSize(), ZrPaperSize(row)) << row;

        // Rows 45 to 49 are A0_PS to A4_PS, the only rows measured in points.
        const bool points = row >= 45 && row <= 49;
        EXPECT_EQ(format.getUnit(), points ? ZrUnit::POST_SCRIPT_POINTS() : ZrUnit::MILLIMETRE()) << row;
        // The name of a point row is its key without the last three characters: "A0_PS" has five,
        // so left(2) gives "A0". For the other rows name and key are the same text.
        EXPECT_EQ(format.getName(), points ? key.left(key.size() - 3) : key) << row;
        // Rows 1 to 5 each point to their counterpart in points 44 rows further on: row 1 (A0)
        // gives 45 (A0_PS) and row 5 (A4) gives 49 (A4_PS). The rest, the point rows included,
        // answer 0.
        EXPECT_EQ(int(format.getPaperSizeAlt()), row <= 5 ? row + 44 : 0) << row;
        // Rows 42 to 44 (D8 to D10) have a key but no extents. They still count as valid, so a
        // valid format may have an empty size.
        const bool empty = row >= 42 && row <= 44;
        EXPECT_EQ(format.getSize(ZrOrientation::Portrait).isEmpty(), empty) << row;
    }
}

// Compares sample rows, many of them at the ends of a series, with literal values. The round trip
// above reads and writes through the same rows, so it would not notice a wrong extent or a key
// attached to the wrong number.
TEST(ZrPaperFormat, TableRowsGiveTheirExtents)
{
    struct Case
    {
        int row;
        const char *key;
        double width;
        double height;
    } cases[] = {
        {1, "A0", 841, 1189},     {5, "A4", 210, 297},          {11, "A10", 26, 37},
        {12, "B0", 1000, 1414},   {22, "B10", 31, 44},          {23, "C0", 917, 1297},
        {33, "C10", 28, 40},      {34, "D0", 771, 1091},        {41, "D7", 68, 96},
        {42, "D8", 0, 0},         {44, "D10", 0, 0},            {45, "A0_PS", 2384, 3370},
        {49, "A4_PS", 595, 842},  {51, "Letter", 215.9, 279.4}, {58, "Ledger", 431.8, 279.4},
        {65, "B0(Jis)", 1030, 1456}, {88, "7x9", 177.8, 228.6}, {110, "EnvISOB6", 176, 125},
        {116, "EnvMonarch", 98.43, 190.5}, {117, "EnvPersonal", 92.08, 165.1},
        {130, "EnvYou4", 105, 235},
    };
    for (const Case &c : cases) {
        const ZrPaperFormat format = paperRow(c.row);
        EXPECT_EQ(format.toStringFormat(), paperText(c.key)) << c.row;
        EXPECT_EQ(format.getSize(ZrOrientation::Portrait), ZrDimension(c.width, c.height)) << c.key;
        // Landscape swaps the two sides as they stand in the row and does not put the longer one
        // first. Ledger is 431.8 by 279.4 in portrait, so its landscape size is 279.4 by 431.8,
        // taller than wide.
        EXPECT_EQ(format.getSize(ZrOrientation::Landscape), ZrDimension(c.height, c.width)) << c.key;
    }
}

TEST(ZrPaperFormat, StandardFormats)
{
    const ZrPaperFormat a4 = ZrPaperFormat::fromPaperSize(ZrPaperSize::A4);
    EXPECT_EQ(a4, ZrPaperFormat::DIN_A4);
    EXPECT_EQ(a4.getName(), paperText("A4"));
    EXPECT_EQ(a4.getUnit(), ZrUnit::MILLIMETRE());
    EXPECT_EQ(a4.toString(), paperText("ZrPaperFormat[A4]"));
    // Unit and orientation are applied together: 210 by 297 mm is 21 by 29.7 cm, and landscape
    // turns that into 29.7 by 21.
    const ZrDimension centimetres = a4.getSize(ZrUnit::CENTIMETRE(), ZrOrientation::Landscape);
    EXPECT_DOUBLE_EQ(centimetres.getWidth(), 29.7);
    EXPECT_DOUBLE_EQ(centimetres.getHeight(), 21);

    // The PostScript rows: named like their millimetre rows, measured in points.
    const ZrPaperFormat a0Points = ZrPaperFormat::fromPaperSize(ZrPaperSize::A0_PS);
    EXPECT_EQ(a0Points, ZrPaperFormat::DIN_A0_PS);
    EXPECT_EQ(a0Points.getName(), paperText("A0"));
    EXPECT_EQ(a0Points.toStringFormat(), paperText("A0_PS"));
    // The unit of the point rows compares equal to one made from 72 dots per inch, so one point is
    // 1/72 inch.
    EXPECT_EQ(a0Points.getUnit(), ZrUnit::FromDPI(72));
    EXPECT_EQ(a0Points.getSize(ZrOrientation::Portrait), ZrDimension(2384, 3370));
    const ZrDimension millimetres = a0Points.getSize(ZrUnit::MILLIMETRE(), ZrOrientation::Portrait);
    // 2384 points are 2384 * 25.4 / 72 = 841.02 mm, close to the 841 of row A0 but not equal. The
    // point rows hold whole points, so the expected value comes from the conversion and not from
    // the millimetre row.
    EXPECT_NEAR(millimetres.getWidth(), 2384 * 25.4 / 72, 1e-9);
    EXPECT_NEAR(millimetres.getHeight(), 3370 * 25.4 / 72, 1e-9);
    // The link between the rows runs one way: A0 leads to A0_PS, but A0_PS leads to the invalid
    // format.
    EXPECT_EQ(ZrPaperFormat::DIN_A0.getPaperFormatAlt(), a0Points);
    EXPECT_EQ(a0Points.getPaperFormatAlt(), ZrPaperFormat::INVALID);

    // A name set on a standard format is answered but never written.
    ZrPaperFormat mine = a4;
    mine.setName(paperText("Mine"));
    EXPECT_EQ(mine.getName(), paperText("Mine"));
    // The row key is written whatever name was set, so reading this text back gives a plain A4 and
    // the name "Mine" is lost.
    EXPECT_EQ(mine.toStringFormat(), paperText("A4"));
    EXPECT_NE(mine, a4);

    // Validity depends on the row and not on the size: D8 is valid with 0 by 0, while a custom
    // format with a zero side is refused.
    EXPECT_TRUE(ZrPaperFormat::fromPaperSize(ZrPaperSize::D8).isValid());
    EXPECT_EQ(ZrPaperFormat::fromPaperSize(ZrPaperSize::D8).getSize(ZrOrientation::Landscape), ZrDimension(0, 0));
}

// Bad input is reported through the returned value, so a caller has to test isValid(). Every
// refusal must equal INVALID in full and keep nothing of the input.
TEST(ZrPaperFormat, RefusalsGiveTheInvalidFormat)
{
    const ZrDimension a4(210, 297);
    // The entries go from missing rows through bad custom arguments to unreadable text. A custom
    // format that names a row needs an existing one, so Invalid and 131 are refused although the
    // same extents without a row are accepted. In text both extents need a known unit, and the
    // same one: "210mm/297cm" fails. A sign, a leading space, a missing number or a point without
    // digits after it is refused too, and so is 1e999, which is beyond the range of a double.
    const ZrPaperFormat refused[] = {
        paperRow(0),
        paperRow(50),
        paperRow(131),
        paperRow(255),
        ZrPaperFormat::fromCustom(ZrDimension(0, 297), ZrOrientation::Portrait, ZrUnit::MILLIMETRE(), QString()),
        ZrPaperFormat::fromCustom(ZrDimension(210, -1), ZrOrientation::Portrait, ZrUnit::MILLIMETRE(), QString()),
        ZrPaperFormat::fromCustom(a4, ZrOrientation::Portrait, ZrUnit(), QString()),
        ZrPaperFormat::fromCustom(a4, ZrOrientation::Portrait, ZrUnit::MILLIMETRE(), ZrPaperSize::Invalid, QString()),
        ZrPaperFormat::fromCustom(a4, ZrOrientation::Portrait, ZrUnit::MILLIMETRE(), ZrPaperSize(131), QString()),
        ZrPaperFormat::fromStringFormat(QString()),
        ZrPaperFormat::fromStringFormat(paperText("A11")),
        ZrPaperFormat::fromStringFormat(paperText("Letter/")),
        ZrPaperFormat::fromStringFormat(paperText("210mm/297cm")),
        ZrPaperFormat::fromStringFormat(paperText("210/297")),
        ZrPaperFormat::fromStringFormat(paperText("210mm/297")),
        ZrPaperFormat::fromStringFormat(paperText("-210mm/297mm")),
        ZrPaperFormat::fromStringFormat(paperText(" 210mm/297mm")),
        ZrPaperFormat::fromStringFormat(paperText("mm/297mm")),
        ZrPaperFormat::fromStringFormat(paperText("210xx/297xx")),
        ZrPaperFormat::fromStringFormat(paperText("0mm/297mm")),
        ZrPaperFormat::fromStringFormat(paperText("1e999mm/297mm")),
        ZrPaperFormat::fromStringFormat(paperText("210.mm/297mm")),
    };
    // The index goes into each message because the refused formats all print alike.
    for (size_t i = 0; i < std::size(refused); ++i) {
        const ZrPaperFormat &format = refused[i];
        EXPECT_EQ(format, ZrPaperFormat::INVALID) << i;
        EXPECT_FALSE(format.isValid()) << i;
        EXPECT_EQ(format.toString(), paperText("ZrPaperFormat[INVALID]")) << i;
        EXPECT_EQ(format.toStringFormat(), QString()) << i;
        EXPECT_EQ(format.getName(), QString()) << i;
        EXPECT_EQ(format.getUnit(), ZrUnit()) << i;
        EXPECT_EQ(format.getSize(ZrOrientation::Portrait), ZrDimension()) << i;
        EXPECT_EQ(format.getPaperSizeAlt(), ZrPaperSize::Invalid) << i;
        // The invalid format has a fixed hash with all bits set instead of one computed from its
        // fields.
        EXPECT_EQ(format.hash(), 0xFFFFFFFFu) << i;
    }
}

TEST(ZrPaperFormat, CustomFormatsStoreThePortraitExtent)
{
    // The extents are given as seen in the stated orientation, so 297 by 210 in landscape is kept
    // as 210 by 297 in portrait.
    const ZrPaperFormat landscape = ZrPaperFormat::fromCustom(ZrDimension(297, 210), ZrOrientation::Landscape,
                                                              ZrUnit::MILLIMETRE(), paperText("Wide"));
    EXPECT_TRUE(landscape.isCustom());
    EXPECT_EQ(landscape.getSize(ZrOrientation::Portrait), ZrDimension(210, 297));
    EXPECT_EQ(landscape.getSize(ZrOrientation::Landscape), ZrDimension(297, 210));
    // The text has no mark for the orientation. It always lists the portrait width first, which is
    // why reading it needs no further hint.
    EXPECT_EQ(landscape.toStringFormat(), paperText("210mm/297mm/Wide"));
    EXPECT_EQ(landscape.getPaperSizeAlt(), ZrPaperSize::Invalid);

    // Under a standard row the format answers its own fields but is written as the row.
    const ZrPaperFormat underA3 = ZrPaperFormat::fromCustom(ZrDimension(100, 200), ZrOrientation::Portrait,
                                                            ZrUnit::CENTIMETRE(), ZrPaperSize::A3, paperText("Own"));
    // isCustom() tells whether the format lacks a standard row, not whether it came from
    // fromCustom().
    EXPECT_FALSE(underA3.isCustom());
    EXPECT_EQ(underA3.getName(), paperText("Own"));
    EXPECT_EQ(underA3.getSize(ZrOrientation::Portrait), ZrDimension(100, 200));
    EXPECT_EQ(underA3.getUnit(), ZrUnit::CENTIMETRE());
    // Writing keeps only the row: the 100 by 200 cm and the name "Own" do not survive a trip
    // through "A3".
    EXPECT_EQ(underA3.toStringFormat(), paperText("A3"));
    // The counterpart follows the row too, whatever extents and unit the format carries.
    EXPECT_EQ(underA3.getPaperSizeAlt(), ZrPaperSize::A3_PS);
}

TEST(ZrPaperFormat, CustomFormatsRoundTripThroughTheirText)
{
    struct Case
    {
        double width;
        double height;
        ZrUnit unit;
        const char *name;
        // Numbers are written with as many digits as it takes to read the same double back: 0.1 +
        // 0.2 becomes 0.30000000000000004, while 215.9 stays short.
        const char *text;
        // Differs from name where writing does not preserve it. A tab is written as a space, and
        // "a%20b" is written unchanged, so it reads back as "a b".
        const char *nameReadBack;
    } cases[] = {
        {210, 297, ZrUnit::MILLIMETRE(), "Letter Head", "210mm/297mm/Letter%20Head", "Letter Head"},
        {210, 297, ZrUnit::MILLIMETRE(), "", "210mm/297mm", ""},
        {215.9, 279.4, ZrUnit::MILLIMETRE(), "", "215.9mm/279.4mm", ""},
        {98.43, 190.5, ZrUnit::MILLIMETRE(), "", "98.43mm/190.5mm", ""},
        {1e6, 2.5e-3, ZrUnit::MILLIMETRE(), "", "1e+06mm/0.0025mm", ""},
        {1234567.5, 0.1, ZrUnit::MILLIMETRE(), "", "1234567.5mm/0.1mm", ""},
        {0.1 + 0.2, 1, ZrUnit::CENTIMETRE(), "", "0.30000000000000004cm/1cm", ""},
        {21, 29.7, ZrUnit::CENTIMETRE(), "A/B", "21cm/29.7cm/A%2FB", "A/B"},
        {595, 842, ZrUnit::FromDPI(72), "tab\there", "595dpi72/842dpi72/tab%20here", "tab here"},
        {100, 50, ZrUnit::FromDPI(72), "a%20b", "100dpi72/50dpi72/a%20b", "a b"},
        {8.5, 11, ZrUnit::INCH(), "x / y", "8.5in/11in/x%20%2F%20y", "x / y"},
        {5, 7, ZrUnit::EXAMETRE(), "", "5Em/7Em", ""},
    };
    for (const Case &c : cases) {
        const ZrPaperFormat format = ZrPaperFormat::fromCustom(ZrDimension(c.width, c.height), ZrOrientation::Portrait,
                                                               c.unit, paperText(c.name));
        ASSERT_TRUE(format.isCustom()) << c.text;
        EXPECT_EQ(format.toStringFormat(), paperText(c.text));
        // The text may contain "%20", which a further arg() call would take for a place marker, so
        // it is put in by a single call.
        EXPECT_EQ(format.toString(), QStringLiteral("ZrPaperFormat[%1]").arg(paperText(c.text)));
        // Reads the literal from the table and not the text just written, so reading is checked
        // even if writing fails.
        const ZrPaperFormat read = ZrPaperFormat::fromStringFormat(paperText(c.text));
        EXPECT_TRUE(read.isCustom()) << c.text;
        EXPECT_EQ(read.getSize(ZrOrientation::Portrait), ZrDimension(c.width, c.height)) << c.text;
        EXPECT_EQ(read.getUnit(), c.unit) << c.text;
        EXPECT_EQ(read.getName(), paperText(c.nameReadBack)) << c.text;
    }

    // Further parts are ignored; the extents may carry an exponent.
    const ZrPaperFormat extra = ZrPaperFormat::fromStringFormat(paperText("2.1E+2mm/297mm/Name/ignored"));
    // 2.1E+2 is 210, the third part becomes the name and the fourth is dropped.
    EXPECT_EQ(extra, ZrPaperFormat::fromCustom(ZrDimension(210, 297), ZrOrientation::Portrait, ZrUnit::MILLIMETRE(),
                                               paperText("Name")));
}

TEST(ZrPaperFormat, EqualityAndHashUseTheStoredFields)
{
    const ZrPaperFormat standard = ZrPaperFormat::DIN_A4;
    // Repeats the values of row A4 as fields of its own. The getters then answer the same as for
    // the standard format, yet the two differ, because a standard format leaves these fields
    // empty.
    const ZrPaperFormat custom = ZrPaperFormat::fromCustom(ZrDimension(210, 297), ZrOrientation::Portrait,
                                                           ZrUnit::MILLIMETRE(), ZrPaperSize::A4, QString());
    EXPECT_EQ(custom.getSize(ZrOrientation::Portrait), standard.getSize(ZrOrientation::Portrait));
    EXPECT_EQ(custom.getUnit(), standard.getUnit());
    EXPECT_NE(custom, standard);
    EXPECT_NE(custom.hash(), standard.hash());

    // A standard format hashes the empty extent and the invalid unit above its row number.
    const unsigned int emptyFields = (ZrDimension().hash() ^ (ZrUnit().hash() << 1)) << 8;
    EXPECT_EQ(standard.hash(), emptyFields | 5u);
    EXPECT_EQ(ZrPaperFormat::DIN_A4_PS.hash(), emptyFields | 49u);
    const unsigned int customFields = (ZrDimension(210, 297).hash() ^ (ZrUnit::MILLIMETRE().hash() << 1)) << 8;
    EXPECT_EQ(custom.hash(), customFields | 5u);

    // The general hash function must pass on the format's own value unchanged, for the invalid
    // format as well.
    EXPECT_EQ(ZrHash::hash(standard), standard.hash());
    EXPECT_EQ(ZrHash::hash(custom), custom.hash());
    EXPECT_EQ(ZrHash::hash(ZrPaperFormat::INVALID), 0xFFFFFFFFu);

    ZrPaperFormat copy = custom;
    EXPECT_EQ(copy, custom);
    EXPECT_EQ(copy.hash(), custom.hash());
    copy.setName(paperText("a"));
    EXPECT_NE(copy, custom);
    // Names are compared with regard to case, unlike the row keys: "A" and "a" make two different
    // formats.
    copy.setName(paperText("A"));
    EXPECT_NE(copy, ZrPaperFormat::fromCustom(ZrDimension(210, 297), ZrOrientation::Portrait, ZrUnit::MILLIMETRE(),
                                              ZrPaperSize::A4, paperText("a")));
}
