#pragma once

#include "ZrUtilitiesExport.h"

#include "ZrDimension.h"
#include "ZrOrientation.h"
#include "ZrPaperSize.h"
#include "ZrUnit.h"

#include <QString>

// A sheet size: a row of the built-in table of standard paper and envelope sizes, or a custom
// extent with its unit and name. A standard format stores only its row; each getter falls back
// to the row for the fields the format does not carry itself. The text form is a row key
// ("A4") or "<width><unit>/<height><unit>[/<name>]" with blanks and slashes of the name
// escaped as "%20" and "%2F".
class ZRUTILITIES_EXPORT ZrPaperFormat
{
public:
    // The invalid format.
    ZrPaperFormat() = default;

    static const ZrPaperFormat DIN_A0;
    static const ZrPaperFormat DIN_A1;
    static const ZrPaperFormat DIN_A2;
    static const ZrPaperFormat DIN_A3;
    static const ZrPaperFormat DIN_A4;
    static const ZrPaperFormat DIN_A0_PS;
    static const ZrPaperFormat DIN_A1_PS;
    static const ZrPaperFormat DIN_A2_PS;
    static const ZrPaperFormat DIN_A3_PS;
    static const ZrPaperFormat DIN_A4_PS;
    static const ZrPaperFormat INVALID;

    // INVALID for 0, Custom and values above 130.
    static ZrPaperFormat fromPaperSize(ZrPaperSize size);
    // INVALID for an empty extent, a negative side or an invalid unit; a landscape extent is
    // stored exchanged, so the stored extent is the portrait one.
    static ZrPaperFormat fromCustom(const ZrDimension &size, ZrOrientation orientation,
                                    const ZrUnit &unit, const QString &name);
    // The same under the given row (1 to 130), which then answers with these own fields.
    static ZrPaperFormat fromCustom(const ZrDimension &size, ZrOrientation orientation,
                                    const ZrUnit &unit, ZrPaperSize paperSize, const QString &name);

    static ZrPaperFormat fromStringFormat(const QString &text);
    QString toStringFormat() const;

    QString getName() const;
    ZrPaperSize getPaperSize() const { return m_paperSize; }
    ZrPaperSize getPaperSizeAlt() const;
    ZrPaperFormat getPaperFormatAlt() const;
    ZrDimension getSize(ZrOrientation orientation) const;
    ZrDimension getSize(const ZrUnit &unit, ZrOrientation orientation) const;
    ZrUnit getUnit() const;

    bool isValid() const { return m_paperSize != ZrPaperSize::Invalid; }
    bool isCustom() const { return m_paperSize == ZrPaperSize::Custom; }

    void setName(const QString &name) { m_name = name; }

    // Of the stored fields, not of the table's values.
    unsigned int hash() const;
    bool operator==(const ZrPaperFormat &other) const;
    bool operator!=(const ZrPaperFormat &other) const { return !(*this == other); }

    QString toString() const;

private:
    ZrPaperFormat(ZrPaperSize paperSize, const QString &name, const ZrDimension &size, const ZrUnit &unit);

    ZrPaperSize m_paperSize = ZrPaperSize::Invalid;
    QString m_name;
    ZrDimension m_size;
    ZrUnit m_unit;
};
