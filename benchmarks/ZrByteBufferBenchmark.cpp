// Typed puts and gets of the byte buffer against the same values copied by hand into a
// std::vector<uint8_t> with memcpy and, for big-endian, a byte swap. Times are per value.
#include "ZrByteBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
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

template <ZrByteOrder Order>
void putUint32_ours(benchmark::State &state)
{
    ZrByteBuffer buffer(Values * sizeof(uint32_t), Order);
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
void getUint64_ours(benchmark::State &state)
{
    ZrByteBuffer buffer(Values * sizeof(uint64_t), Order);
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

} // namespace

BENCHMARK_TEMPLATE(putUint32_ours, LittleEndian)->Name("PutUint32LittleEndian/ours");
BENCHMARK_TEMPLATE(putUint32_reference, LittleEndian)->Name("PutUint32LittleEndian/reference");
BENCHMARK_TEMPLATE(putUint32_ours, BigEndian)->Name("PutUint32BigEndian/ours");
BENCHMARK_TEMPLATE(putUint32_reference, BigEndian)->Name("PutUint32BigEndian/reference");
BENCHMARK_TEMPLATE(getUint64_ours, LittleEndian)->Name("GetUint64LittleEndian/ours");
BENCHMARK_TEMPLATE(getUint64_reference, LittleEndian)->Name("GetUint64LittleEndian/reference");
BENCHMARK_TEMPLATE(getUint64_ours, BigEndian)->Name("GetUint64BigEndian/ours");
BENCHMARK_TEMPLATE(getUint64_reference, BigEndian)->Name("GetUint64BigEndian/reference");
