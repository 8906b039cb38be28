#pragma once

#include "ZrUtilitiesExport.h"

#include <QString>

class QByteArray;
class ZrByteBuffer;

// Hex dumps for log lines: 16 bytes a line, offsets counted from the first dumped byte.
namespace ZrNetUtil {

ZRUTILITIES_EXPORT QString dumpData(const void *data, unsigned int start, unsigned int length);
ZRUTILITIES_EXPORT QString dumpData(const QByteArray &data);
// The bytes from the buffer's position to its limit.
ZRUTILITIES_EXPORT QString dumpData(const ZrByteBuffer &buffer);

} // namespace ZrNetUtil
