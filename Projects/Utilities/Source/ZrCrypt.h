#pragma once

#include "ZrUtilitiesExport.h"

#include <QByteArray>
#include <QString>

// AES-256-CBC encryption of byte arrays and texts. The data travels in a block format that
// carries its MD5 digest and length, so a wrong key or damaged data gives an empty result
// instead of garbage. Failures return an empty result and log a warning; nothing throws.
namespace ZrCrypt {

// Block format: MD5 digest (16 bytes), data length (uint32, little-endian), data, zero fill
// up to a multiple of 16 bytes.
ZRUTILITIES_EXPORT QByteArray CreateBlocksFromData(const QByteArray &data);
ZRUTILITIES_EXPORT QByteArray ExtractDataFromBlocks(const QByteArray &blocks);

// Plain form: key = SHA-256 of the key bytes, all-zero initialisation vector.
ZRUTILITIES_EXPORT QByteArray Encrypt(const QByteArray &data, const QByteArray &key);
ZRUTILITIES_EXPORT QByteArray Decrypt(const QByteArray &data, const QByteArray &key);
// Text forms: UTF-8 text and key, ciphertext as Base64.
ZRUTILITIES_EXPORT QString Encrypt(const QString &text, const QString &key);
ZRUTILITIES_EXPORT QString Decrypt(const QString &text, const QString &key);

// Container form: "ZRC2", a random 16-byte vector, the ciphertext under a key stretched by
// 100000 rounds of SHA-256 over the vector and the key bytes.
ZRUTILITIES_EXPORT QByteArray EncryptWithIv(const QByteArray &data, const QByteArray &key);
ZRUTILITIES_EXPORT QByteArray DecryptWithIv(const QByteArray &data, const QByteArray &key);

} // namespace ZrCrypt
