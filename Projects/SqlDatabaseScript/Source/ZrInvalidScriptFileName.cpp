/*
 * Stores the file name as the exception's text, in the local 8-bit encoding.
 */
#include "ZrInvalidScriptFileName.h"

ZrInvalidScriptFileName::ZrInvalidScriptFileName(const QString &fileName)
    : std::runtime_error(fileName.toLocal8Bit().toStdString())
{
}

ZrInvalidScriptFileName::~ZrInvalidScriptFileName() = default;
