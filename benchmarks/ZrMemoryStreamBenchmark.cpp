// Growing the dynamic memory stream one byte at a time against a std::vector filled with
// push_back, both from their default start to 10^6 bytes.
#include "ZrDynamicMemoryOutputStream.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int ByteCount = 1000000;

void oneByteWrites_ours(benchmark::State &state)
{
    for (auto _ : state) {
        ZrDynamicMemoryOutputStream stream;
        for (int i = 0; i < ByteCount; ++i)
            stream.writeUInt8(static_cast<uint8_t>(i));
        benchmark::DoNotOptimize(stream.getData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * ByteCount);
}

void oneByteWrites_reference(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < ByteCount; ++i)
            bytes.push_back(static_cast<uint8_t>(i));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * ByteCount);
}

} // namespace

BENCHMARK(oneByteWrites_ours)->Name("OneByteWrites/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(oneByteWrites_reference)->Name("OneByteWrites/reference")->Unit(benchmark::kMillisecond);
