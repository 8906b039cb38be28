/*
 * Checks the encryption code against published AES vectors and the openssl command line tool, so
 * that an error shared by encryption and decryption can't hide behind a successful round trip. The
 * helpers at the top rebuild the keys and the block layout independently: MD5 digest, length, data
 * and zero fill, which AES-256-CBC then encrypts. Tests on the fixture gather Qt warnings in one
 * shared list that is emptied before each of them. An empty result alone may be real data or a
 * failure, so these tests look at the list as well.
 */
#include "ZrCrypt.h"
#include "ZrCrypt_p.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>
#include <QStringList>
#include <QtEndian>

namespace {

struct Warning
{
    QString function;
    QString text;
};
// Lives at namespace scope because the Qt message handler is a plain function pointer and can't
// carry a fixture object.
std::vector<Warning> g_warnings;

void recordWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Other message types are dropped, so an empty list proves only that no warning was logged.
    if (type != QtWarningMsg)
        return;
    // The logger's Qt mirror quotes the message.
    QString message = text;
    // A lone quote character is both start and end of its text, so the size check is what demands
    // two separate quotes.
    if (message.size() >= 2 && message.startsWith(QLatin1Char('"')) && message.endsWith(QLatin1Char('"')))
        message = message.mid(1, message.size() - 2);
    g_warnings.push_back({QString::fromLatin1(context.function), message});
}

class ZrCryptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_warnings.clear();
        // The previous handler is kept for TearDown; without putting it back, later tests in the
        // same process would still log into this list.
        m_previous = qInstallMessageHandler(recordWarning);
    }
    void TearDown() override { qInstallMessageHandler(m_previous); }

    QtMessageHandler m_previous = nullptr;
};

QByteArray sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

// Derives the key of the container form. The vector goes in front of the key, so the same key
// gives a different AES key for each vector. The first digest counts as round one and the loop
// adds the other 99999.
QByteArray stretchedKey(const QByteArray &iv, const QByteArray &key)
{
    QByteArray digest = sha256(iv + key);
    for (int round = 1; round < 100000; ++round)
        digest = sha256(digest);
    return digest;
}

// The block format as documented, built without the code under test.
QByteArray expectedBlocks(const QByteArray &data)
{
    // The digest covers the data alone, not the length or the fill.
    QByteArray blocks = QCryptographicHash::hash(data, QCryptographicHash::Md5);
    char length[4];
    // A fixed byte order keeps the layout equal on every host: 1000 is stored as E8 03 00 00.
    qToLittleEndian<quint32>(quint32(data.size()), length);
    blocks.append(length, 4).append(data);
    // Adds nothing when the blocks are already full: 12 data bytes make 16 + 4 + 12 = 32, while 13
    // make 33 and are filled up to 48.
    while (blocks.size() % 16 != 0)
        blocks.append('\0');
    return blocks;
}

// Runs the openssl command line tool over the input; AES-256-CBC without padding.
QByteArray runOpenssl(bool encrypt, const QByteArray &input, const QByteArray &key, const QByteArray &iv)
{
    QProcess process;
    // Passing the key and the vector as hex keeps the tool from deriving a key from a passphrase,
    // so its output is bare ciphertext without a salt header. With -nopad the input must be a
    // multiple of 16 bytes.
    process.start(QStringLiteral("openssl"),
                  {QStringLiteral("enc"), encrypt ? QStringLiteral("-e") : QStringLiteral("-d"),
                   QStringLiteral("-aes-256-cbc"), QStringLiteral("-nopad"), QStringLiteral("-K"),
                   QString::fromLatin1(key.toHex()), QStringLiteral("-iv"), QString::fromLatin1(iv.toHex())});
    // A tool that can't be started fails the test instead of skipping it.
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "openssl does not start";
        return QByteArray();
    }
    process.write(input);
    // The tool reads its input to the end; with the channel left open it would wait for more and
    // the call below would run into its timeout.
    process.closeWriteChannel();
    process.waitForFinished();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// The plain form stores no vector in its output, so the tool has to be given these 16 zero bytes.
const QByteArray kZeroIv(16, '\0');

} // namespace

// FIPS-197 describes the bare block cipher. Its vector also holds for CBC here because XOR with a
// zero vector leaves the first block unchanged. The inputs are multiples of 16 bytes and the
// outputs are just as long, so no padding is involved.
TEST(ZrCrypt, CipherMatchesStandardTestVectors)
{
    struct Case
    {
        const char *name;
        QByteArray key, iv, plain, cipher;
    } cases[] = {
        {"FIPS-197 C.3 AES-256", QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"),
         kZeroIv, QByteArray::fromHex("00112233445566778899aabbccddeeff"),
         QByteArray::fromHex("8ea2b7ca516745bfeafc49904b496089")},
        {"SP 800-38A F.2.5 CBC-AES256",
         QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
         QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"),
         QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                             "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710"),
         QByteArray::fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                             "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZrCryptDetail::aes256Cbc(true, c.plain, c.key, c.iv).toHex(), c.cipher.toHex()) << c.name;
        EXPECT_EQ(ZrCryptDetail::aes256Cbc(false, c.cipher, c.key, c.iv).toHex(), c.plain.toHex()) << c.name;
    }
}

TEST(ZrCrypt, BlockFormatCarriesDigestLengthDataAndZeroFill)
{
    // The lengths sit around the block borders. With the 20 bytes of digest and length, 28 data
    // bytes give exactly 48, 29 give 49 and so 64, and 1000 give 1020 and so 1024.
    struct Case
    {
        int length;
        int blocksLength;
    } cases[] = {{0, 32}, {1, 32}, {12, 32}, {13, 48}, {20, 48}, {28, 48}, {29, 64}, {1000, 1024}};
    for (const Case &c : cases) {
        QByteArray data(c.length, 'x');
        const QByteArray blocks = ZrCrypt::CreateBlocksFromData(data);
        EXPECT_EQ(blocks.size(), c.blocksLength) << c.length;
        EXPECT_EQ(blocks.toHex(), expectedBlocks(data).toHex()) << c.length;
        EXPECT_EQ(ZrCrypt::ExtractDataFromBlocks(blocks), data);
        // Encryption adds neither a prefix nor a padding block, so the ciphertext is as long as
        // the blocks.
        EXPECT_EQ(ZrCrypt::Encrypt(data, "key").size(), c.blocksLength);
    }
}

// Crosses the two implementations in both directions. The AES key of this form is a single SHA-256
// over the key bytes, without the rounds of the container form.
TEST_F(ZrCryptTest, PlainFormIsReadableByTheOpensslTool)
{
    // The umlauts take two bytes each in UTF-8, so the test passes only if the length field counts
    // bytes and not characters.
    const QByteArray data = QStringLiteral("Passwört für die Datenbank").toUtf8();
    const QByteArray key = "SYSDBA";
    const QByteArray ciphertext = ZrCrypt::Encrypt(data, key);
    EXPECT_EQ(runOpenssl(false, ciphertext, sha256(key), kZeroIv).toHex(), expectedBlocks(data).toHex());

    const QByteArray fromTool = runOpenssl(true, ZrCrypt::CreateBlocksFromData("made by the tool"), sha256(key), kZeroIv);
    EXPECT_EQ(ZrCrypt::Decrypt(fromTool, key), "made by the tool");

    // The text overload yields the same ciphertext wrapped in Base64, so decoding it is enough for
    // the tool to read it.
    const QString text = ZrCrypt::Encrypt(QStringLiteral("secret"), QStringLiteral("user"));
    EXPECT_EQ(runOpenssl(false, QByteArray::fromBase64(text.toLatin1()), sha256("user"), kZeroIv),
              expectedBlocks("secret"));
    EXPECT_TRUE(g_warnings.empty());
}

TEST_F(ZrCryptTest, ContainerFormIsReadableByTheOpensslTool)
{
    const QByteArray data = "container data";
    const QByteArray key = "k\xC3\xA9y";
    const QByteArray container = ZrCrypt::EncryptWithIv(data, key);
    // Marker, vector and blocks: 14 data bytes and 20 bytes in front of them make 34, filled up to
    // 48. An ASSERT, because the offsets used below depend on this layout.
    ASSERT_EQ(container.size(), 4 + 16 + 48);
    EXPECT_EQ(container.left(4), "ZRC2");
    const QByteArray iv = container.mid(4, 16);
    EXPECT_EQ(runOpenssl(false, container.mid(20), stretchedKey(iv, key), iv), expectedBlocks(data));

    // A vector chosen here shows that DecryptWithIv takes it from the container, both for deriving
    // the key and for the cipher.
    const QByteArray otherIv = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray fromTool = "ZRC2" + otherIv
        + runOpenssl(true, ZrCrypt::CreateBlocksFromData(data), stretchedKey(otherIv, key), otherIv);
    EXPECT_EQ(ZrCrypt::DecryptWithIv(fromTool, key), data);

    const QByteArray second = ZrCrypt::EncryptWithIv(data, key);
    EXPECT_NE(second.mid(4, 16), iv) << "every container has its own vector";
    EXPECT_EQ(ZrCrypt::DecryptWithIv(second, key), data);
    EXPECT_TRUE(g_warnings.empty());
}

TEST_F(ZrCryptTest, EmptyDataRoundTripsWithoutMessage)
{
    const QByteArray ciphertext = ZrCrypt::Encrypt(QByteArray(), QByteArray());
    // Digest and length are written for empty data too, and their 20 bytes fill up to two blocks.
    EXPECT_EQ(ciphertext.size(), 32);
    const QByteArray plain = ZrCrypt::Decrypt(ciphertext, QByteArray());
    EXPECT_TRUE(plain.isEmpty());
    // The silence is what tells a valid empty payload from a failure, which also returns an empty
    // array.
    EXPECT_TRUE(g_warnings.empty());
    EXPECT_EQ(ZrCrypt::DecryptWithIv(ZrCrypt::EncryptWithIv(QByteArray(), "k"), "k"), QByteArray());
    EXPECT_TRUE(g_warnings.empty());
}

TEST_F(ZrCryptTest, TextsRoundTripThroughBase64)
{
    // The null text compares equal to an empty one, so the round trip need not preserve the
    // difference.
    const QString texts[] = {
        QStringLiteral("plain"),
        QString::fromUtf8("Grüße, 日本語, \xF0\x9F\x94\x91 and a \"quote\""),
        QString(),
    };
    for (const QString &text : texts) {
        const QString encrypted = ZrCrypt::Encrypt(text, QStringLiteral("schlüssel"));
        EXPECT_FALSE(encrypted.isEmpty());
        EXPECT_EQ(ZrCrypt::Decrypt(encrypted, QStringLiteral("schlüssel")), text);
        // The decoder skips what is not Base64, such as line breaks.
        QString wrapped = encrypted;
        // Position 8 falls inside even the shortest text, since 32 encrypted bytes become 44
        // Base64 characters.
        wrapped.insert(8, QStringLiteral("\r\n"));
        EXPECT_EQ(ZrCrypt::Decrypt(wrapped, QStringLiteral("schlüssel")), text);
    }
    EXPECT_TRUE(g_warnings.empty());
    // A wrong key turns the blocks into unrelated bytes, which the checks on length and digest
    // refuse. Only the number of warnings is fixed here, not which check speaks.
    EXPECT_TRUE(ZrCrypt::Decrypt(ZrCrypt::Encrypt(QStringLiteral("pw"), QStringLiteral("a")), QStringLiteral("b")).isEmpty());
    EXPECT_EQ(g_warnings.size(), 1u);
}

TEST_F(ZrCryptTest, FailuresGiveEmptyResultsAndOneWarning)
{
    const QByteArray data = "some secret data";
    // The 16 data bytes give 36 with digest and length, filled up to 48; the container puts 20
    // more in front, which makes 68. As 68 leaves a rest of 4 when divided by 16, Decrypt refuses
    // a container on its length alone.
    const QByteArray plainCiphertext = ZrCrypt::Encrypt(data, "key");
    const QByteArray container = ZrCrypt::EncryptWithIv(data, "key");

    QByteArray tooLong = ZrCrypt::CreateBlocksFromData("abc");
    // 3 * 256 + 232 = 1000, while only 32 - 20 = 12 bytes follow the length field. The blocks are
    // changed unencrypted so that exactly this field is hit.
    tooLong[16] = char(0xE8); // length field 1000
    tooLong[17] = char(0x03);
    QByteArray changed = ZrCrypt::CreateBlocksFromData(data);
    // Offset 20 is the first data byte, so the length stays valid and only the digest can fail.
    changed[20] = 'S';

    struct Case
    {
        const char *name;
        // Stored as a callable so that the call runs inside the loop, after the list is cleared,
        // and not while the table is built.
        std::function<QByteArray()> call;
        QString function;
        QString message; // the start of the message
    } cases[] = {
        {"17 bytes", [] { return ZrCrypt::Decrypt(QByteArray(17, 'a'), "key"); }, "ZrCrypt::Decrypt",
         "Encrypted data not aligned with block length, DataSize: 17, BlockLength: 16"},
        {"no bytes", [] { return ZrCrypt::Decrypt(QByteArray(), "key"); }, "ZrCrypt::Decrypt",
         "Encrypted data has no blocks, DataSize: 0, BlockLength: 16"},
        {"one block", [] { return ZrCrypt::Decrypt(QByteArray(16, 'a'), "key"); }, "ZrCrypt::ExtractDataFromBlocks",
         "Failed to extract data from blocks, BlocksSize: 16, Error: "},
        {"container to Decrypt", [&] { return ZrCrypt::Decrypt(container, "key"); }, "ZrCrypt::Decrypt",
         "Encrypted data not aligned with block length, DataSize: 68, BlockLength: 16"},
        {"20 bytes", [] { return ZrCrypt::DecryptWithIv("ZRC2" + QByteArray(16, 'i'), "key"); },
         "ZrCrypt::DecryptWithIv", "Encrypted data is no ZRC2 container, DataSize: 20"},
        {"plain form to DecryptWithIv", [&] { return ZrCrypt::DecryptWithIv(plainCiphertext, "key"); },
         "ZrCrypt::DecryptWithIv", "Encrypted data is no ZRC2 container, DataSize: 48"},
        {"container not aligned", [&] { return ZrCrypt::DecryptWithIv(container + "x", "key"); },
         "ZrCrypt::DecryptWithIv", "Encrypted blocks not aligned with block length, BlocksSize: 49, BlockLength: 16"},
        {"length beyond the data", [&] { return ZrCrypt::ExtractDataFromBlocks(tooLong); },
         "ZrCrypt::ExtractDataFromBlocks", "Insufficient data remaining, DataSize: 1000, DataRemaining: 12"},
        {"data changed", [&] { return ZrCrypt::ExtractDataFromBlocks(changed); },
         "ZrCrypt::ExtractDataFromBlocks", "Hash of data does not match, DataSize: 16, BlocksSize: 48"},
        {"wrong key", [&] { return ZrCrypt::Decrypt(plainCiphertext, "other"); }, "ZrCrypt::ExtractDataFromBlocks",
         ""},
        {"wrong key for the container", [&] { return ZrCrypt::DecryptWithIv(container, "other"); },
         "ZrCrypt::ExtractDataFromBlocks", ""},
    };
    for (const Case &c : cases) {
        g_warnings.clear();
        EXPECT_TRUE(c.call().isEmpty()) << c.name;
        // Has to stop the test on a mismatch, as the next lines read the first element.
        ASSERT_EQ(g_warnings.size(), 1u) << c.name;
        EXPECT_EQ(g_warnings[0].function, c.function) << c.name;
        EXPECT_TRUE(g_warnings[0].text.startsWith(c.message)) << c.name << ": " << qPrintable(g_warnings[0].text);
    }
}

// Both digests are computed from the secret itself, so neither may reach the log in either common
// notation.
TEST_F(ZrCryptTest, DigestMismatchLogsNoDigest)
{
    const QByteArray data = "password";
    QByteArray blocks = ZrCrypt::CreateBlocksFromData(data);
    blocks[20] = 'P';
    EXPECT_TRUE(ZrCrypt::ExtractDataFromBlocks(blocks).isEmpty());
    ASSERT_EQ(g_warnings.size(), 1u);
    const QByteArray stored = blocks.left(16);
    // Hashes the 8 data bytes after the change, which is the digest ExtractDataFromBlocks arrives
    // at when it compares.
    const QByteArray computed = QCryptographicHash::hash(blocks.mid(20, 8), QCryptographicHash::Md5);
    for (const QByteArray &digest : {stored, computed}) {
        EXPECT_FALSE(g_warnings[0].text.contains(QString::fromLatin1(digest.toBase64())));
        // Hex digits may be logged in either case, whereas case carries meaning in Base64.
        EXPECT_FALSE(g_warnings[0].text.contains(QString::fromLatin1(digest.toHex()), Qt::CaseInsensitive));
    }
}

TEST_F(ZrCryptTest, PaddingIsNotChecked)
{
    QByteArray blocks = ZrCrypt::CreateBlocksFromData("abc");
    // 20 + 3 = 23 bytes are in use, so the last of the 32 is fill.
    blocks[blocks.size() - 1] = 'z';
    EXPECT_EQ(ZrCrypt::ExtractDataFromBlocks(blocks), "abc");
    // The length field decides where the data ends, so even a whole extra block behind it is
    // ignored.
    EXPECT_EQ(ZrCrypt::ExtractDataFromBlocks(blocks + QByteArray(16, 'q')), "abc");
    EXPECT_TRUE(g_warnings.empty());
}
