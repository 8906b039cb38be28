// The geometry library against its natural references: segment intersection against
// Boost.Geometry, point mapping against QTransform, batch rounding against std::round.
#include "ZrLine3d.h"
#include "ZrMathUtilities.h"
#include "ZrPoint2d.h"
#include "ZrTransform.h"

#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <QTransform>

#include <cmath>
#include <random>
#include <vector>

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;

constexpr size_t Count = 1000000;

const std::vector<ZrLine3d> &segments()
{
    static const std::vector<ZrLine3d> lines = [] {
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> c(-1000, 1000);
        std::vector<ZrLine3d> v;
        v.reserve(2 * Count);
        for (size_t i = 0; i < 2 * Count; ++i)
            v.emplace_back(c(rng), c(rng), 0, c(rng), c(rng), 0);
        return v;
    }();
    return lines;
}

void SegmentIntersection_ours(benchmark::State &state)
{
    const std::vector<ZrLine3d> &lines = segments();
    for (auto _ : state) {
        unsigned int hits = 0;
        for (size_t i = 0; i < 2 * Count; i += 2) {
            double s, t;
            hits += lines[i].intersect(lines[i + 1], s, t, nullptr).getHasBoundedIntersectionOrContact();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Count);
}

void SegmentIntersection_reference(benchmark::State &state)
{
    std::vector<BSegment> boostSegments;
    boostSegments.reserve(2 * Count);
    for (const ZrLine3d &l : segments())
        boostSegments.emplace_back(BPoint(l.getPosition1().getX(), l.getPosition1().getY()),
                                   BPoint(l.getPosition2().getX(), l.getPosition2().getY()));
    for (auto _ : state) {
        unsigned int hits = 0;
        for (size_t i = 0; i < 2 * Count; i += 2)
            hits += bg::intersects(boostSegments[i], boostSegments[i + 1]);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Count);
}

const std::vector<ZrPoint2d> &points()
{
    static const std::vector<ZrPoint2d> v = [] {
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> c(-1000, 1000);
        std::vector<ZrPoint2d> p;
        p.reserve(Count);
        for (size_t i = 0; i < Count; ++i)
            p.emplace_back(c(rng), c(rng));
        return p;
    }();
    return v;
}

ZrTransform transformOfKind(int kind)
{
    switch (kind) {
    case 0: return ZrTransform().translate(3, 4);
    case 1: return ZrTransform().translate(3, 4).scale(1.5, 2);
    case 2: return ZrTransform().translate(3, 4).rotateDegrees(17).scale(1.5, 1.5);
    case 3: return ZrTransform(1, 0.25, 0, 0.5, 1, 0, 3, 4, 1);
    default: return ZrTransform(1, 0.25, 0.001, 0.5, 1, 0.002, 3, 4, 1);
    }
}

template<int Kind>
void MapPoint_ours(benchmark::State &state)
{
    const ZrTransform t = transformOfKind(Kind);
    const std::vector<ZrPoint2d> &in = points();
    std::vector<ZrPoint2d> out(in.size());
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i)
            t.mapPoint(in[i], out[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Count);
}

template<int Kind>
void MapPoint_reference(benchmark::State &state)
{
    const ZrTransform z = transformOfKind(Kind);
    const QTransform t(z.get11(), z.get12(), z.get13(), z.get21(), z.get22(), z.get23(), z.get31(), z.get32(),
                       z.get33());
    const std::vector<ZrPoint2d> &in = points();
    std::vector<ZrPoint2d> out(in.size());
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i)
            t.map(in[i].getX(), in[i].getY(), &out[i].getRefX(), &out[i].getRefY());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Count);
}

constexpr size_t RoundValues = 4096;

std::vector<double> roundInput()
{
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> c(-1e6, 1e6);
    std::vector<double> v(RoundValues);
    for (double &d : v)
        d = c(rng);
    return v;
}

void RoundClosestSIMD_ours(benchmark::State &state)
{
    const std::vector<double> input = roundInput();
    std::vector<double> values(RoundValues);
    for (auto _ : state) {
        values = input;
        for (size_t i = 0; i < RoundValues; i += 4)
            ZrMathUtilities::RoundClosestSIMD(values[i], values[i + 1], values[i + 2], values[i + 3]);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * RoundValues / 4);
}

void RoundClosestSIMD_reference(benchmark::State &state)
{
    const std::vector<double> input = roundInput();
    std::vector<double> values(RoundValues);
    for (auto _ : state) {
        values = input;
        for (size_t i = 0; i < RoundValues; i += 4) {
            values[i] = std::round(values[i]);
            values[i + 1] = std::round(values[i + 1]);
            values[i + 2] = std::round(values[i + 2]);
            values[i + 3] = std::round(values[i + 3]);
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * RoundValues / 4);
}

} // namespace

BENCHMARK(SegmentIntersection_ours)->Name("SegmentIntersection/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SegmentIntersection_reference)->Name("SegmentIntersection/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MapPoint_ours, 0)->Name("MapPointTranslate/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MapPoint_reference, 0)->Name("MapPointTranslate/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MapPoint_ours, 1)->Name("MapPointScale/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MapPoint_reference, 1)->Name("MapPointScale/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MapPoint_ours, 2)->Name("MapPointRotate/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MapPoint_reference, 2)->Name("MapPointRotate/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MapPoint_ours, 3)->Name("MapPointShear/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MapPoint_reference, 3)->Name("MapPointShear/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MapPoint_ours, 4)->Name("MapPointProject/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MapPoint_reference, 4)->Name("MapPointProject/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(RoundClosestSIMD_ours)->Name("RoundClosestSIMD/ours");
BENCHMARK(RoundClosestSIMD_reference)->Name("RoundClosestSIMD/reference");
