// Text encryption against AES-256-CBC from libcrypto called directly on data of the same size.
// Ours adds the key digest, the MD5 of the data and the block format (and Base64 for the
// text forms); the reference is the bare cipher.
#include "ZrCrypt.h"

#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <QByteArray>
#include <QString>

#include <memory>

namespace {

// Both sizes go in as template arguments, so they must stay compile-time constants.
constexpr int kKiB = 1024;
constexpr int kMiB = 1024 * 1024;

// The text runs through a to z and starts again, so 28 bytes end in "ab". As plain ASCII it keeps
// its byte count through fromLatin1 and toUtf8.
QByteArray makeText(int size)
{
    QByteArray text(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        text[i] = char('a' + i % 26);
    return text;
}

// One function serves both directions, chosen by encrypt. The input must be a multiple of 16
// bytes, since padding is switched off; the result is exactly as long as the input.
QByteArray evpCipher(bool encrypt, const QByteArray &input, const QByteArray &key)
{
    // A SHA-256 digest is 32 bytes, just what AES-256 takes, so a key text of any length fits.
    unsigned char aesKey[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()), aesKey);
    // CBC mixes this into the first block, so encryption and decryption have to use the same one.
    const unsigned char iv[16] = {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                           EVP_CIPHER_CTX_free);
    QByteArray output(input.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    int written = 0;
    int finalWritten = 0;
    EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, aesKey, iv, encrypt ? 1 : 0);
    // This has to follow the init and come before any data. With padding on, aligned input would
    // gain a further 16-byte block and run past the end of output.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char *>(input.constData()),
                     input.size());
    // Without padding nothing is left to write for whole blocks; a partial block would make this
    // step fail.
    EVP_CipherFinal_ex(context.get(), out + written, &finalWritten);
    return output;
}

// The reference works on whole blocks as ours does: the data rounded up to 16 bytes.
QByteArray blockAligned(int size)
{
    // Rounds up by integer division: 1000 gives 63 * 16 = 1008, while 1024 stays 1024.
    return makeText((size + 15) / 16 * 16);
}

template <int Bytes>
void encrypt_ours(benchmark::State &state)
{
    const QByteArray data = makeText(Bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(ZrCrypt::Encrypt(data, QByteArray("key")));
    // Counts the payload size, not the size of the ciphertext, so that ours and the reference
    // report throughput on the same basis.
    state.SetBytesProcessed(int64_t(state.iterations()) * Bytes);
}

template <int Bytes>
void encrypt_reference(benchmark::State &state)
{
    const QByteArray data = blockAligned(Bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(evpCipher(true, data, QByteArray("key")));
    state.SetBytesProcessed(int64_t(state.iterations()) * Bytes);
}

template <int Bytes>
void decrypt_ours(benchmark::State &state)
{
    // Encrypted once before the loop, so only the decryption is timed.
    const QByteArray ciphertext = ZrCrypt::Encrypt(makeText(Bytes), QByteArray("key"));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZrCrypt::Decrypt(ciphertext, QByteArray("key")));
    state.SetBytesProcessed(int64_t(state.iterations()) * Bytes);
}

template <int Bytes>
void decrypt_reference(benchmark::State &state)
{
    // Made by evpCipher itself, because the block format of ZrCrypt is not what the bare cipher
    // reads.
    const QByteArray ciphertext = evpCipher(true, blockAligned(Bytes), QByteArray("key"));
    for (auto _ : state)
        benchmark::DoNotOptimize(evpCipher(false, ciphertext, QByteArray("key")));
    state.SetBytesProcessed(int64_t(state.iterations()) * Bytes);
}

template <int Bytes>
void encryptText_ours(benchmark::State &state)
{
    const QString text = QString::fromLatin1(makeText(Bytes));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZrCrypt::Encrypt(text, QStringLiteral("key")));
    state.SetBytesProcessed(int64_t(state.iterations()) * Bytes);
}

template <int Bytes>
void encryptText_reference(benchmark::State &state)
{
    const QString text = QString::fromLatin1(blockAligned(Bytes));
    // The conversions stay inside the timed loop because ours also goes from QString to QString.
    // Base64 turns 1024 bytes into 342 * 4 = 1368 characters.
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromLatin1(evpCipher(true, text.toUtf8(), QByteArray("key")).toBase64()));
    state.SetBytesProcessed(int64_t(state.iterations()) * Bytes);
}

} // namespace

// Both registered sizes are multiples of 16 already, so blockAligned adds no bytes here.
BENCHMARK_TEMPLATE(encrypt_ours, kKiB)->Name("Encrypt1KiB/ours");
BENCHMARK_TEMPLATE(encrypt_reference, kKiB)->Name("Encrypt1KiB/reference");
BENCHMARK_TEMPLATE(encrypt_ours, kMiB)->Name("Encrypt1MiB/ours");
BENCHMARK_TEMPLATE(encrypt_reference, kMiB)->Name("Encrypt1MiB/reference");
BENCHMARK_TEMPLATE(decrypt_ours, kKiB)->Name("Decrypt1KiB/ours");
BENCHMARK_TEMPLATE(decrypt_reference, kKiB)->Name("Decrypt1KiB/reference");
BENCHMARK_TEMPLATE(decrypt_ours, kMiB)->Name("Decrypt1MiB/ours");
BENCHMARK_TEMPLATE(decrypt_reference, kMiB)->Name("Decrypt1MiB/reference");
BENCHMARK_TEMPLATE(encryptText_ours, kKiB)->Name("EncryptText1KiB/ours");
BENCHMARK_TEMPLATE(encryptText_reference, kKiB)->Name("EncryptText1KiB/reference");
