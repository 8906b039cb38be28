#pragma once

#include "ZrUtilitiesExport.h"

#include <QByteArray>

#include <deque>

// A queue of byte blocks: data cut into blocks is handed out from the front, received blocks
// are added at the back and joined again.
class ZRUTILITIES_EXPORT ZrDataTransfer
{
public:
    ZrDataTransfer() = default;
    ZrDataTransfer(const ZrDataTransfer &other) = default;
    ZrDataTransfer(ZrDataTransfer &&other) noexcept;
    ZrDataTransfer &operator=(const ZrDataTransfer &other) = default;
    ZrDataTransfer &operator=(ZrDataTransfer &&other) noexcept;
    ~ZrDataTransfer() = default;

    // Replaces the queue by the blocks of the data; throws ZrIllegalArgumentException for a
    // block size of 0 or below and leaves the queue as it was.
    void buildBlocks(const QByteArray &data, int blockSize);

    void addBlock(const QByteArray &block);
    void addBlock(QByteArray &&block);

    bool hasNext() const;
    QByteArray getNext();

    QByteArray combinedBlocks() const;
    // MD5 digest (16 raw bytes) of all queued bytes in order.
    QByteArray hash() const;

private:
    std::deque<QByteArray> m_blocks;
};
