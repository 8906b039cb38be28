#pragma once

#include "ZrCoreExport.h"

#include <QChar>

// Delimiter and quote character for reading CSV text.
struct ZRCORE_EXPORT ZrCsvFormat
{
    ZrCsvFormat(QChar delimiter, QChar quoteCharacter);

    // The semicolon as delimiter and the double quote as quote character.
    static ZrCsvFormat Default();

    QChar delimiter;
    QChar quoteCharacter;
};
