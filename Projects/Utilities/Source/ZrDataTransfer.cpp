/*
 * Cuts byte data into blocks, hands them out one by one and joins or digests what is queued. All
 * methods work on one deque: buildBlocks replaces it, addBlock extends it and getNext shrinks it.
 * Joining and hashing only read, so they cover the blocks not yet taken.
 */
#include "ZrDataTransfer.h"

#include "ZrException.h"

#include <openssl/evp.h>

#include <memory>

ZrDataTransfer::ZrDataTransfer(ZrDataTransfer &&other) noexcept
    : m_blocks(std::move(other.m_blocks))
{
    // A moved-from deque is valid but its content is unspecified; clearing it makes the source
    // reliably empty.
    other.m_blocks.clear();
}

ZrDataTransfer &ZrDataTransfer::operator=(ZrDataTransfer &&other) noexcept
{
    if (this != &other) {
        m_blocks = std::move(other.m_blocks);
        other.m_blocks.clear();
    }
    return *this;
}

void ZrDataTransfer::buildBlocks(const QByteArray &data, int blockSize)
{
    if (blockSize <= 0) {
        throw ZrIllegalArgumentException(__FILE__, __LINE__,
                                         "ZrDataTransfer::buildBlocks(const QByteArray&, int) "
                                         "Illegal parameter: blockSize <= 0 | BlockSize: %d",
                                         blockSize);
    }
    const int count = data.size() / blockSize;
    const int rest = data.size() % blockSize;
    // Filled apart from the member, so an exception while cutting leaves the old queue intact. 10
    // bytes with block size 4 give blocks of 4, 4 and 2; empty data gives no block.
    std::deque<QByteArray> blocks;
    for (int i = 0; i < count; ++i)
        blocks.push_back(data.mid(i * blockSize, blockSize));
    if (rest != 0)
        blocks.push_back(data.mid(count * blockSize));
    m_blocks = std::move(blocks);
}

void ZrDataTransfer::addBlock(const QByteArray &block)
{
    m_blocks.push_back(block);
}

void ZrDataTransfer::addBlock(QByteArray &&block)
{
    m_blocks.push_back(std::move(block));
}

bool ZrDataTransfer::hasNext() const
{
    return !m_blocks.empty();
}

QByteArray ZrDataTransfer::getNext()
{
    // An empty result can also be a queued empty block; hasNext tells the two apart.
    if (m_blocks.empty())
        return QByteArray();
    QByteArray block = std::move(m_blocks.front());
    m_blocks.pop_front();
    return block;
}

QByteArray ZrDataTransfer::combinedBlocks() const
{
    int size = 0;
    for (const QByteArray &block : m_blocks)
        size += block.size();
    QByteArray result;
    result.reserve(size);
    for (const QByteArray &block : m_blocks)
        result.append(block);
    return result;
}

QByteArray ZrDataTransfer::hash() const
{
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    // Sized for the largest digest and cut to the reported length below. Block boundaries do not
    // affect the result, only the byte order does.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    bool ok = context && EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) == 1;
    for (auto it = m_blocks.begin(); ok && it != m_blocks.end(); ++it)
        ok = EVP_DigestUpdate(context.get(), it->constData(), size_t(it->size())) == 1;
    ok = ok && EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char *>(digest.data()), &length) == 1;
    if (!ok)
        throw ZrException(__FILE__, __LINE__, "ZrDataTransfer::hash() MD5 computation failed");
    digest.truncate(int(length));
    return digest;
}
