// Typed puts and gets of the byte buffer against two references: the same values copied by
// hand into a std::vector<uint8_t> with memcpy and, for big-endian, a byte swap (a loop the
// compiler vectorises, which no per-value bound check can match), and "reference-checked", a
// hand-written writer and reader that keep position and limit as members, check the bound at
// every value and throw past it, as the buffer does. Times are per value.
#include "ZrByteBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr size_t Values = 4096;

template <typename T>
T byteSwapped(T value)
{
    if constexpr (sizeof(T) == 4)
        return static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(value)));
    else
        return static_cast<T>(__builtin_bswap64(static_cast<uint64_t>(value)));
}

// The order is a property of the instance, as in the buffer, not of the type. Made by
// makeCheckedBytes, out of the compiler's sight like the buffer built in the library, so that
// it cannot prove the checks away and vectorise the loop.
class CheckedBytes
{
public:
    CheckedBytes(size_t size, ZrByteOrder order)
        : m_bytes(size)
        , m_limit(size)
        , m_swap(order != LittleEndian)
    {
    }

    uint8_t *data() { return m_bytes.data(); }
    void rewind() { m_position = 0; }

    template <typename T>
    void put(T value)
    {
        if (m_limit - m_position < sizeof value)
            throw std::out_of_range("put past the limit");
        if (m_swap)
            value = byteSwapped(value);
        std::memcpy(m_bytes.data() + m_position, &value, sizeof value);
        m_position += sizeof value;
    }

    template <typename T>
    void get(T *value)
    {
        if (m_limit - m_position < sizeof *value)
            throw std::out_of_range("get past the limit");
        std::memcpy(value, m_bytes.data() + m_position, sizeof *value);
        if (m_swap)
            *value = byteSwapped(*value);
        m_position += sizeof *value;
    }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_limit = 0;
    size_t m_position = 0;
    bool m_swap = false;
};

__attribute__((noipa)) void makeCheckedBytes(std::unique_ptr<CheckedBytes> *bytes, size_t size,
                                             ZrByteOrder order)
{
    *bytes = std::make_unique<CheckedBytes>(size, order);
}

// The buffer on the heap as the reference's, so that neither gains from where it lies.
__attribute__((noipa)) void makeBuffer(std::unique_ptr<ZrByteBuffer> *buffer, size_t size, ZrByteOrder order)
{
    *buffer = std::make_unique<ZrByteBuffer>(size, order);
}

template <ZrByteOrder Order>
void putUint32_ours(benchmark::State &state)
{
    std::unique_ptr<ZrByteBuffer> made;
    makeBuffer(&made, Values * sizeof(uint32_t), Order);
    ZrByteBuffer &buffer = *made;
    for (auto _ : state) {
        buffer.clear();
        for (uint32_t i = 0; i < Values; ++i)
            buffer.put_uint32(i);
        benchmark::DoNotOptimize(buffer.direct());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Values);
}

template <ZrByteOrder Order>
void putUint32_reference(benchmark::State &state)
{
    std::vector<uint8_t> bytes(Values * sizeof(uint32_t));
    for (auto _ : state) {
        size_t position = 0;
        for (uint32_t i = 0; i < Values; ++i) {
            const uint32_t value = Order == LittleEndian ? i : byteSwapped(i);
            std::memcpy(bytes.data() + position, &value, sizeof value);
            position += sizeof value;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Values);
}

template <ZrByteOrder Order>
void putUint32_checked(benchmark::State &state)
{
    std::unique_ptr<CheckedBytes> bytes;
    makeCheckedBytes(&bytes, Values * sizeof(uint32_t), Order);
    for (auto _ : state) {
        bytes->rewind();
        for (uint32_t i = 0; i < Values; ++i)
            bytes->put(i);
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Values);
}

template <ZrByteOrder Order>
void getUint64_ours(benchmark::State &state)
{
    std::unique_ptr<ZrByteBuffer> made;
    makeBuffer(&made, Values * sizeof(uint64_t), Order);
    ZrByteBuffer &buffer = *made;
    for (uint64_t i = 0; i < Values; ++i)
        buffer.put_uint64(i * 0x0101010101ull);
    for (auto _ : state) {
        buffer.rewind();
        uint64_t sum = 0;
        for (size_t i = 0; i < Values; ++i) {
            uint64_t value;
            buffer.get_uint64(&value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Values);
}

template <ZrByteOrder Order>
void getUint64_reference(benchmark::State &state)
{
    std::vector<uint8_t> bytes(Values * sizeof(uint64_t));
    for (uint64_t i = 0; i < Values; ++i) {
        const uint64_t value = i * 0x0101010101ull;
        std::memcpy(bytes.data() + i * sizeof value, &value, sizeof value);
    }
    for (auto _ : state) {
        size_t position = 0;
        uint64_t sum = 0;
        for (size_t i = 0; i < Values; ++i) {
            uint64_t value;
            std::memcpy(&value, bytes.data() + position, sizeof value);
            position += sizeof value;
            sum += Order == LittleEndian ? value : byteSwapped(value);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Values);
}

template <ZrByteOrder Order>
void getUint64_checked(benchmark::State &state)
{
    std::unique_ptr<CheckedBytes> bytes;
    makeCheckedBytes(&bytes, Values * sizeof(uint64_t), Order);
    for (uint64_t i = 0; i < Values; ++i)
        bytes->put(i * 0x0101010101ull);
    for (auto _ : state) {
        bytes->rewind();
        uint64_t sum = 0;
        for (size_t i = 0; i < Values; ++i) {
            uint64_t value;
            bytes->get(&value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Values);
}

} // namespace

BENCHMARK_TEMPLATE(putUint32_ours, LittleEndian)->Name("PutUint32LittleEndian/ours");
BENCHMARK_TEMPLATE(putUint32_reference, LittleEndian)->Name("PutUint32LittleEndian/reference");
BENCHMARK_TEMPLATE(putUint32_checked, LittleEndian)->Name("PutUint32LittleEndian/reference-checked");
BENCHMARK_TEMPLATE(putUint32_ours, BigEndian)->Name("PutUint32BigEndian/ours");
BENCHMARK_TEMPLATE(putUint32_reference, BigEndian)->Name("PutUint32BigEndian/reference");
BENCHMARK_TEMPLATE(putUint32_checked, BigEndian)->Name("PutUint32BigEndian/reference-checked");
BENCHMARK_TEMPLATE(getUint64_ours, LittleEndian)->Name("GetUint64LittleEndian/ours");
BENCHMARK_TEMPLATE(getUint64_reference, LittleEndian)->Name("GetUint64LittleEndian/reference");
BENCHMARK_TEMPLATE(getUint64_checked, LittleEndian)->Name("GetUint64LittleEndian/reference-checked");
BENCHMARK_TEMPLATE(getUint64_ours, BigEndian)->Name("GetUint64BigEndian/ours");
BENCHMARK_TEMPLATE(getUint64_reference, BigEndian)->Name("GetUint64BigEndian/reference");
BENCHMARK_TEMPLATE(getUint64_checked, BigEndian)->Name("GetUint64BigEndian/reference-checked");
