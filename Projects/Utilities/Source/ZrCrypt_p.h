#pragma once

#include "ZrUtilitiesExport.h"

#include <QByteArray>

namespace ZrCryptDetail {

// AES-256-CBC without cipher padding under a raw 32-byte key and a 16-byte vector; the input
// must be a whole number of blocks. Empty on any failure. Exported for the cipher's test
// vectors.
ZRUTILITIES_EXPORT QByteArray aes256Cbc(bool encrypt, const QByteArray &input, const QByteArray &key,
                                        const QByteArray &iv);

} // namespace ZrCryptDetail
