// Inflate throughput of ZrZLib::uncompress against zlib's own streaming inflate (64 KiB
// chunks appended to the output) on the same streams. Bytes processed are the inflated bytes.
#include "ZrZLib.h"

#include <benchmark/benchmark.h>

#define ZLIB_CONST
#include <zlib.h>

#include <QByteArray>

#include <random>

namespace {

// Being an int constant, this can feed the `Bytes` template parameter; the largest use, 128 * kMiB
// = 134,217,728, still fits an int.
constexpr int kMiB = 1024 * 1024;

// Text-like data: words from a small vocabulary in random order, about 3:1 compressible.
QByteArray makeText(int size)
{
    static const char *const words[] = {"order ", "invoice ", "customer ", "amount ", "date ", "12.50 ", "net ",
                                        "total\n", "article ", "Lager ", "4711 ", "delivered "};
    // The fixed seed makes each call with the same size return the same bytes, so both sides of a
    // pair inflate the same stream.
    std::mt19937 generator(1);
    QByteArray text;
    text.reserve(size);
    while (text.size() < size)
        text.append(words[generator() % (sizeof(words) / sizeof(words[0]))]);
    // The loop stops only once the text has reached or passed `size`, so the last word may stick
    // out; cutting it keeps the length equal to the `Bytes` used for throughput.
    text.truncate(size);
    return text;
}

QByteArray zlibStreamingInflate(const QByteArray &input)
{
    z_stream stream {};
    // Adding 32 to the window bits turns on zlib's header detection, so this one loop reads both
    // the zlib and the gzip streams.
    inflateInit2(&stream, MAX_WBITS + 32);
    // zlib reads straight from the caller's buffer, so `input` must stay alive and unchanged until
    // the loop ends.
    stream.next_in = reinterpret_cast<const Bytef *>(input.constData());
    stream.avail_in = uInt(input.size());
    QByteArray output;
    unsigned char chunk[65536];
    int result = Z_OK;
    // Z_STREAM_END ends the loop normally. An error ends it too, including Z_BUF_ERROR when input
    // runs out early, and the caller then gets just the bytes inflated so far; comparing with the
    // original data reveals that.
    do {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        // The space left is subtracted because the last chunk is rarely full: with 65,000 bytes
        // unused, 536 are appended.
        output.append(reinterpret_cast<const char *>(chunk), int(sizeof(chunk) - stream.avail_out));
    } while (result == Z_OK);
    inflateEnd(&stream);
    return output;
}

template <int Bytes, bool Gzip>
void inflate_ours(benchmark::State &state)
{
    const QByteArray data = makeText(Bytes);
    const QByteArray packed = Gzip ? ZrZLib::compressGzip(data) : ZrZLib::compress(data);
    // The round trip is checked before timing, so a wrong result is reported as an error instead
    // of a speed.
    if (ZrZLib::uncompress(packed) != data)
        state.SkipWithError("round trip failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(ZrZLib::uncompress(packed));
    state.SetBytesProcessed(int64_t(state.iterations()) * Bytes);
}

template <int Bytes, bool Gzip>
void inflate_reference(benchmark::State &state)
{
    const QByteArray data = makeText(Bytes);
    // Packed by the same ZrZLib calls as in `inflate_ours`, so the compressor's choices can't
    // favour either side.
    const QByteArray packed = Gzip ? ZrZLib::compressGzip(data) : ZrZLib::compress(data);
    if (zlibStreamingInflate(packed) != data)
        state.SkipWithError("round trip failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(zlibStreamingInflate(packed));
    state.SetBytesProcessed(int64_t(state.iterations()) * Bytes);
}

} // namespace

BENCHMARK_TEMPLATE(inflate_ours, 64 * 1024, false)->Name("InflateZlib64KiB/ours");
BENCHMARK_TEMPLATE(inflate_reference, 64 * 1024, false)->Name("InflateZlib64KiB/reference");
BENCHMARK_TEMPLATE(inflate_ours, 16 * kMiB, false)->Name("InflateZlib16MiB/ours");
BENCHMARK_TEMPLATE(inflate_reference, 16 * kMiB, false)->Name("InflateZlib16MiB/reference");
BENCHMARK_TEMPLATE(inflate_ours, 16 * kMiB, true)->Name("InflateGzip16MiB/ours");
BENCHMARK_TEMPLATE(inflate_reference, 16 * kMiB, true)->Name("InflateGzip16MiB/reference");
BENCHMARK_TEMPLATE(inflate_ours, 128 * kMiB, true)->Name("InflateGzip128MiB/ours");
BENCHMARK_TEMPLATE(inflate_reference, 128 * kMiB, true)->Name("InflateGzip128MiB/reference");
