#pragma once

#include "ZrBaseExport.h"

#include <QObject>

// The settings of a text template as dynamic properties, filled by TxReadTemplateSettings.
class ZRBASE_EXPORT ZrTxTextFormat : public QObject
{
    Q_OBJECT

public:
    ZrTxTextFormat();
};

// Reads the little-endian settings block of a text template (version word 1, then records of
// length, setting number and value). 0 when the whole block was read; 1 for a null block, a wrong
// version, an unknown setting, or a record or value that does not fit the block. Nothing outside
// the block's size bytes is read.
extern "C" ZRBASE_EXPORT int TxReadTemplateSettings(const void *aBlock, int aSize);
