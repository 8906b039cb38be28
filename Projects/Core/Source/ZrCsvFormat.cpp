/*
 * Stores the two characters as given; Default pairs semicolon with double quote.
 */
#include "ZrCsvFormat.h"

ZrCsvFormat::ZrCsvFormat(QChar delimiter, QChar quoteCharacter)
    : delimiter(delimiter)
    , quoteCharacter(quoteCharacter)
{
}

ZrCsvFormat ZrCsvFormat::Default()
{
    return ZrCsvFormat(QLatin1Char(';'), QLatin1Char('"'));
}
