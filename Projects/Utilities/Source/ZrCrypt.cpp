/*
 * Wraps data in a digest-and-length block format and runs it through libcrypto's AES-256-CBC, in a
 * plain form and in a container form. Encryption goes from CreateBlocksFromData through
 * encryptBlocks to aes256Cbc, and decryption takes the reverse path, ending in the digest check of
 * ExtractDataFromBlocks. The two forms share these steps and differ in how the key is derived and
 * where the initialisation vector comes from. Each step reports failure as an empty array or
 * false, which its caller must test before going on. No state is kept between calls.
 */
#include "ZrCrypt.h"
#include "ZrCrypt_p.h"

#include "ZrDynamicMemoryOutputStream.h"
#include "ZrLogger.h"
#include "ZrStaticMemoryInputStream.h"

#include <QRandomGenerator>

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrUtilities", __FILE__);

namespace {

constexpr int kBlockLength = 16;
constexpr int kDigestLength = 16;
// Must equal the SHA-256 output size, because digests are written straight into a Key.
constexpr int kKeyLength = 32;
constexpr int kIvLength = 16;
// The count is not stored in the container, so changing it makes existing containers
// undecryptable.
constexpr int kKeyStretchingRounds = 100000;
const QByteArray kMagic = QByteArrayLiteral("ZRC2");

using Key = std::array<unsigned char, kKeyLength>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// One digest over the parts in order; false only when libcrypto fails.
bool digest(const EVP_MD *type, std::initializer_list<QByteArray> parts, unsigned char *out)
{
    const DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    bool ok = context && EVP_DigestInit_ex(context.get(), type, nullptr) == 1;
    // The parts are hashed as one run without separators, so {iv, key} gives the digest of the
    // concatenated bytes. The loop stops at the first failed update.
    for (auto it = parts.begin(); ok && it != parts.end(); ++it)
        ok = EVP_DigestUpdate(context.get(), it->constData(), size_t(it->size())) == 1;
    return ok && EVP_DigestFinal_ex(context.get(), out, nullptr) == 1;
}

QByteArray md5(const QByteArray &data)
{
    QByteArray result(kDigestLength, Qt::Uninitialized);
    // A successful digest has 16 bytes even for empty data, so an empty result can only mean
    // failure.
    if (!digest(EVP_md5(), {data}, reinterpret_cast<unsigned char *>(result.data())))
        return QByteArray();
    return result;
}

bool plainKey(const QByteArray &key, Key &out)
{
    return digest(EVP_sha256(), {key}, out.data());
}

// SHA-256 over vector and key, then SHA-256 of the previous digest, 100000 digests in all.
bool stretchedKey(const QByteArray &iv, const QByteArray &key, Key &out)
{
    const DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || !digest(EVP_sha256(), {iv, key}, out.data()))
        return false;
    // Starts at 1 because the digest over vector and key above is the first of the 100000; the
    // loop adds 99999.
    for (int round = 1; round < kKeyStretchingRounds; ++round) {
        // Input and output share one buffer: the update consumes the old digest before the final
        // call overwrites it. Initialising again lets one context serve every round.
        if (EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1
            || EVP_DigestUpdate(context.get(), out.data(), out.size()) != 1
            || EVP_DigestFinal_ex(context.get(), out.data(), nullptr) != 1)
            return false;
    }
    return true;
}

// AES-256-CBC over whole blocks, without cipher padding; empty on a libcrypto failure.
QByteArray aes256Cbc(bool encrypt, const QByteArray &input, const Key &key, const unsigned char *iv,
                     const char *function)
{
    const CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray output(input.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    int written = 0;
    int finalWritten = 0;
    // The order matters: padding is switched off after the cipher is set and before any data
    // passes. With padding on, encryption would add a block that the output buffer, sized exactly
    // to the input, has no room for. 32 bytes in must therefore give 32 bytes out, which the last
    // condition checks.
    const bool ok = context
        && EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) == 1
        && EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1
        && EVP_CipherUpdate(context.get(), out, &written,
                            reinterpret_cast<const unsigned char *>(input.constData()), input.size()) == 1
        && EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) == 1
        && written + finalWritten == input.size();
    if (!ok) {
        ZR_LOG(s_logger, ZrLogger::Warning, function, "AES-256-CBC failed, DataSize: %1", input.size());
        return QByteArray();
    }
    return output;
}

const unsigned char *bytes(const QByteArray &array)
{
    return reinterpret_cast<const unsigned char *>(array.constData());
}

QByteArray encryptBlocks(const QByteArray &data, const Key &key, const unsigned char *iv,
                         const char *function)
{
    // Even empty data yields blocks: 16 digest bytes and 4 length bytes are filled up to 32. An
    // empty array here thus means that building them failed.
    const QByteArray blocks = ZrCrypt::CreateBlocksFromData(data);
    if (blocks.isEmpty())
        return QByteArray();
    return aes256Cbc(true, blocks, key, iv, function);
}

QByteArray decryptBlocks(const QByteArray &ciphertext, const Key &key, const unsigned char *iv,
                         const char *function)
{
    // CBC without padding does not notice a wrong key; it just produces other bytes.
    // ExtractDataFromBlocks is what rejects them.
    const QByteArray blocks = aes256Cbc(false, ciphertext, key, iv, function);
    if (blocks.isEmpty())
        return QByteArray();
    return ZrCrypt::ExtractDataFromBlocks(blocks);
}

} // namespace

QByteArray ZrCrypt::CreateBlocksFromData(const QByteArray &data)
{
    try {
        const QByteArray dataDigest = md5(data);
        if (dataDigest.isEmpty()) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::CreateBlocksFromData",
                   "MD5 computation failed, DataSize: %1", data.size());
            return QByteArray();
        }
        ZrDynamicMemoryOutputStream stream(16, LittleEndian);
        stream.write(dataDigest.constData(), size_t(dataDigest.size()));
        // The length is needed to undo the zero fill, which could not be told from data that
        // itself ends in zeros.
        stream.writeUInt32(static_cast<uint32_t>(data.size()));
        if (!data.isEmpty())
            stream.write(data.constData(), size_t(data.size()));
        // For 5 data bytes the position is 16 + 4 + 5 = 25, so filled is 9 and 7 zeros bring the
        // total to 32. For 12 data bytes the position is already 32 and nothing is added.
        const size_t filled = stream.getPosition() % kBlockLength;
        if (filled != 0) {
            static const char zeros[kBlockLength] = {};
            stream.write(zeros, kBlockLength - filled);
        }
        return stream.toByteArray();
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::CreateBlocksFromData",
               "Failed to create blocks from data, DataSize: %1, Error: %2", data.size(),
               QString::fromLatin1(e.what()));
    }
    return QByteArray();
}

QByteArray ZrCrypt::ExtractDataFromBlocks(const QByteArray &blocks)
{
    try {
        ZrStaticMemoryInputStream stream(blocks, LittleEndian);
        QByteArray storedDigest(kDigestLength, Qt::Uninitialized);
        stream.read(storedDigest.data(), size_t(storedDigest.size()));
        const uint32_t length = stream.readUInt32();
        // After a wrong key the length is an arbitrary number, so it is checked before it sizes an
        // allocation. With 32 bytes of blocks, 12 remain behind the header and a length of 13 or
        // more is refused.
        if (stream.remaining() < uint64_t(length)) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::ExtractDataFromBlocks",
                   "Insufficient data remaining, DataSize: %1, DataRemaining: %2", length,
                   stream.remaining());
            return QByteArray();
        }
        QByteArray data(int(length), Qt::Uninitialized);
        if (length != 0)
            stream.read(data.data(), length);
        // A failed md5 returns an empty array, which never equals the 16 stored bytes, so that
        // case is rejected here too. Stored data of length 0 passes and also comes back empty, so
        // callers cannot tell it from failure by isEmpty().
        if (md5(data) != storedDigest) {
            // The digests stay out of the log: a digest of a stored password is a shortcut to
            // guessing it.
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::ExtractDataFromBlocks",
                   "Hash of data does not match, DataSize: %1, BlocksSize: %2", length, blocks.size());
            return QByteArray();
        }
        return data;
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::ExtractDataFromBlocks",
               "Failed to extract data from blocks, BlocksSize: %1, Error: %2", blocks.size(),
               QString::fromLatin1(e.what()));
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::ExtractDataFromBlocks",
               "Failed to extract data from blocks, BlocksSize: %1, Error: Unknown", blocks.size());
    }
    return QByteArray();
}

QByteArray ZrCrypt::Encrypt(const QByteArray &data, const QByteArray &key)
{
    Key aesKey;
    if (!plainKey(key, aesKey)) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::Encrypt", "Key digest failed, DataSize: %1", data.size());
        return QByteArray();
    }
    // The vector is not part of the output, so Decrypt has to use the same constant.
    static const unsigned char zeroIv[kIvLength] = {};
    return encryptBlocks(data, aesKey, zeroIv, "ZrCrypt::Encrypt");
}

QByteArray ZrCrypt::Decrypt(const QByteArray &data, const QByteArray &key)
{
    if (data.size() % kBlockLength != 0) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::Decrypt",
               "Encrypted data not aligned with block length, DataSize: %1, BlockLength: %2",
               data.size(), kBlockLength);
        return QByteArray();
    }
    // Zero length passes the alignment test above, since 0 % 16 is 0, and needs its own check.
    if (data.isEmpty()) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::Decrypt",
               "Encrypted data has no blocks, DataSize: %1, BlockLength: %2", data.size(), kBlockLength);
        return QByteArray();
    }
    Key aesKey;
    if (!plainKey(key, aesKey)) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::Decrypt", "Key digest failed, DataSize: %1", data.size());
        return QByteArray();
    }
    static const unsigned char zeroIv[kIvLength] = {};
    return decryptBlocks(data, aesKey, zeroIv, "ZrCrypt::Decrypt");
}

QString ZrCrypt::Encrypt(const QString &text, const QString &key)
{
    // Base64 is pure ASCII, so the Latin-1 conversion loses nothing. A failed encryption gives an
    // empty string.
    return QString::fromLatin1(Encrypt(text.toUtf8(), key.toUtf8()).toBase64());
}

QString ZrCrypt::Decrypt(const QString &text, const QString &key)
{
    // By default fromBase64 skips invalid characters instead of failing, so damaged text is only
    // caught by the length and digest checks further on.
    return QString::fromUtf8(Decrypt(QByteArray::fromBase64(text.toUtf8()), key.toUtf8()));
}

QByteArray ZrCrypt::EncryptWithIv(const QByteArray &data, const QByteArray &key)
{
    // The generator fills 32-bit words, so four of them make up the 16 bytes of the vector.
    std::array<quint32, kIvLength / 4> words;
    QRandomGenerator::system()->fillRange(words.data(), int(words.size()));
    const QByteArray iv(reinterpret_cast<const char *>(words.data()), kIvLength);

    Key aesKey;
    // The vector goes into the key derivation as well as into the cipher, so each call pays for
    // the full stretching and a derived key cannot be reused for another container.
    if (!stretchedKey(iv, key, aesKey)) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::EncryptWithIv", "Key derivation failed, DataSize: %1",
               data.size());
        return QByteArray();
    }
    const QByteArray ciphertext = encryptBlocks(
        data, aesKey, bytes(iv), "ZrCrypt::EncryptWithIv");
    // Without this check a failure would return the bare 20-byte header, which is not empty and
    // would look like success.
    if (ciphertext.isEmpty())
        return QByteArray();
    // DecryptWithIv slices by this layout. 5 data bytes give 4 + 16 + 32 = 52 bytes.
    return kMagic + iv + ciphertext;
}

QByteArray ZrCryptDetail::aes256Cbc(bool encrypt, const QByteArray &input, const QByteArray &key,
                                    const QByteArray &iv)
{
    // The key is copied into a fixed 32-byte array and the cipher reads 16 vector bytes through a
    // bare pointer, so both sizes must match exactly. The input is used as it is, without the
    // block format.
    if (key.size() != kKeyLength || iv.size() != kIvLength || input.isEmpty()
        || input.size() % kBlockLength != 0)
        return QByteArray();
    Key aesKey;
    std::copy(key.constBegin(), key.constEnd(), aesKey.begin());
    // The leading :: is required: the unqualified name would find this function, not the
    // file-local one.
    return ::aes256Cbc(encrypt, input, aesKey, bytes(iv), "ZrCryptDetail::aes256Cbc");
}

QByteArray ZrCrypt::DecryptWithIv(const QByteArray &data, const QByteArray &key)
{
    const int headerLength = kMagic.size() + kIvLength;
    // The header takes 4 + 16 = 20 bytes, and at least one byte of ciphertext must follow it.
    if (data.size() <= headerLength || !data.startsWith(kMagic)) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::DecryptWithIv",
               "Encrypted data is no ZRC2 container, DataSize: %1", data.size());
        return QByteArray();
    }
    const QByteArray iv = data.mid(kMagic.size(), kIvLength);
    const QByteArray ciphertext = data.mid(headerLength);
    if (ciphertext.size() % kBlockLength != 0) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::DecryptWithIv",
               "Encrypted blocks not aligned with block length, BlocksSize: %1, BlockLength: %2",
               ciphertext.size(), kBlockLength);
        return QByteArray();
    }
    Key aesKey;
    // Repeats the derivation of EncryptWithIv with the stored vector, so the vector has to be cut
    // out first.
    if (!stretchedKey(iv, key, aesKey)) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCrypt::DecryptWithIv", "Key derivation failed, DataSize: %1",
               data.size());
        return QByteArray();
    }
    return decryptBlocks(ciphertext, aesKey, bytes(iv),
                         "ZrCrypt::DecryptWithIv");
}
