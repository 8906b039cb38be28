#pragma once

#include "ZrOutputStream.h"

#include <QByteArray>

#include <cstring>
#include <type_traits>

// Writes into a buffer of its own that grows as needed. The content is the bytes before the
// position. wchar_t values are written in native order whatever the byte order.
class ZRUTILITIES_EXPORT ZrDynamicMemoryOutputStream : public ZrOutputStream
{
public:
    // An initial capacity of 0 gives a closed stream.
    explicit ZrDynamicMemoryOutputStream(size_t initialCapacity = 16,
                                         ZrByteOrder byteOrder = LittleEndian);
    ZrDynamicMemoryOutputStream(const ZrDynamicMemoryOutputStream &) = delete;
    ZrDynamicMemoryOutputStream &operator=(const ZrDynamicMemoryOutputStream &) = delete;
    ~ZrDynamicMemoryOutputStream() override;

    // Valid until the next growth or close.
    char *getData() { return m_data; }
    const char *getData() const { return m_data; }
    size_t getLimit() const { return m_capacity; }
    size_t getPosition() const { return m_position; }
    size_t getRemaining() const { return m_capacity - m_position; }
    QByteArray toByteArray() const;

    void close() override;
    bool isOpen() const override { return m_data != nullptr; }
    bool isClosed() const override { return m_data == nullptr; }
    bool isEof() const override { return false; }
    void skip(uint64_t count) override;
    // Never grows the buffer: a position above the capacity throws.
    void seek(int64_t offset, ZrOrigin origin) override;
    uint64_t tell() const override;

    // Grows to half again the required size, at least 32 bytes; opens a closed stream.
    void ensureCapacity(size_t capacity) override;
    void ensureRemaining(size_t size) override;
    using ZrOutputStream::write;
    void write(const void *source, size_t size) override;

    ZrDynamicMemoryOutputStream &writeChar(char value) override
    {
        return Q_LIKELY(tryWrite(value)) ? *this : writeT(value, "writeChar(char)");
    }
    ZrDynamicMemoryOutputStream &writeWChar(char16_t value) override
    {
        return Q_LIKELY(tryWrite(value)) ? *this : writeT(value, "writeWChar(wchar_t)");
    }
    ZrDynamicMemoryOutputStream &writeUInt8(uint8_t value) override
    {
        return Q_LIKELY(tryWrite(value)) ? *this : writeT(value, "writeUInt8(uint8_t)");
    }
    ZrDynamicMemoryOutputStream &writeInt8(int8_t value) override
    {
        return Q_LIKELY(tryWrite(value)) ? *this : writeT(value, "writeInt8(int8_t)");
    }
    ZrDynamicMemoryOutputStream &writeUInt16(uint16_t value) override
    {
        return Q_LIKELY(tryWrite(value)) ? *this : writeT(value, "writeUInt16(uint16_t)");
    }
    ZrDynamicMemoryOutputStream &writeInt16(int16_t value) override
    {
        return Q_LIKELY(tryWrite(value)) ? *this : writeT(value, "writeInt16(int16_t)");
    }
    ZrDynamicMemoryOutputStream &writeUInt32(uint32_t value) override
    {
        return Q_LIKELY(tryWrite(value)) ? *this : writeT(value, "writeUInt32(uint32_t)");
    }
    ZrDynamicMemoryOutputStream &writeInt32(int32_t value) override
    {
        return Q_LIKELY(tryWrite(value)) ? *this : writeT(value, "writeInt32(int32_t)");
    }
    ZrDynamicMemoryOutputStream &writeUInt64(uint64_t value) override
    {
        return Q_LIKELY(tryWrite(value)) ? *this : writeT(value, "writeUInt64(uint64_t)");
    }
    ZrDynamicMemoryOutputStream &writeInt64(int64_t value) override
    {
        return Q_LIKELY(tryWrite(value)) ? *this : writeT(value, "writeInt64(int64_t)");
    }
    ZrDynamicMemoryOutputStream &writeFloat(float value) override
    {
        return Q_LIKELY(tryWrite(value)) ? *this : writeT(value, "writeFloat(float)");
    }
    ZrDynamicMemoryOutputStream &writeDouble(double value) override
    {
        return Q_LIKELY(tryWrite(value)) ? *this : writeT(value, "writeDouble(double)");
    }

private:
    // The common case inline: open, with room for the value.
    template <typename T>
    bool tryWrite(T value)
    {
        if (sizeof(T) > m_capacity - m_position)
            return false;
        // Wide characters keep their native order: the stored format has always had them so.
        if constexpr (sizeof(T) > 1 && !std::is_same_v<T, char16_t>) {
            if (m_swap)
                value = ZrByteUtilities::reversedBytes(value);
        }
        std::memcpy(m_data + m_position, &value, sizeof(T));
        m_position += sizeof(T);
        return true;
    }
    // The checked write: grows, opens a closed stream or throws.
    template <typename T>
    ZrDynamicMemoryOutputStream &writeT(T value, const char *operation);

    char *m_data = nullptr;
    size_t m_capacity = 0;
    size_t m_position = 0;
    bool m_swap = false;
};
