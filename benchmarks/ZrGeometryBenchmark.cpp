// The geometry library against its natural references: segment intersection, point in polygon
// and polygon outline intersection against Boost.Geometry, point mapping against QTransform,
// batch rounding against std::round.
#include "ZrIntersectionList.h"
#include "ZrLine3d.h"
#include "ZrMathUtilities.h"
#include "ZrPoint2d.h"
#include "ZrPolygon.h"
#include "ZrTransform.h"

#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <QTransform>

#include <cmath>
#include <random>
#include <vector>

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;

// Number of points and of segment pairs, and so the items counted per iteration; segments() holds
// twice as many entries.
constexpr size_t Count = 1000000;

// Built on the first call and then shared, so both contenders read the same data and no benchmark
// times the generation. Entries 2k and 2k + 1 form one pair: lines[0] meets lines[1], lines[2]
// meets lines[3]. The fixed seed repeats the data from run to run, and z stays 0 to keep the
// problem planar.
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
        // Steps by two because each pair is used once; the bool result adds 0 or 1 to hits.
        for (size_t i = 0; i < 2 * Count; i += 2) {
            double s, t;
            hits += lines[i].intersect(lines[i + 1], s, t, nullptr).getHasBoundedIntersectionOrContact();
        }
        // Without a visible use of hits the compiler could drop the whole loop as dead code.
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Count);
}

// Copies the segments into Boost's own type before the timed loop, so only the intersection tests
// are measured and not the conversion.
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

// One matrix per class of transform, from cheap to costly: 0 translates, 1 adds a non-uniform
// scale, 2 a rotation with uniform scale, 3 shears. Every other value gives the projective matrix,
// which differs from kind 3 only in 0.001 and 0.002 where that has zeros. The Kind arguments at
// the registrations select from here.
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
    // Sized before timing, so the loop only overwrites existing elements and never allocates.
    std::vector<ZrPoint2d> out(in.size());
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i)
            t.mapPoint(in[i], out[i]);
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler treat the memory behind out.data() as read, so the stores of each
        // iteration have to be carried out.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Count);
}

template<int Kind>
void MapPoint_reference(benchmark::State &state)
{
    const ZrTransform z = transformOfKind(Kind);
    // Takes the nine elements from the same ZrTransform, so both contenders map the points with
    // equal matrices.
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

// Has to stay a multiple of 4: the loops take four values per step and would index past the end
// otherwise. 4096 values make 1024 steps.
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
        // Rounding happens in place, so each iteration starts again from the fractional input;
        // otherwise all but the first would round whole numbers. The copy is timed, but the
        // reference pays for it as well, and equal sizes avoid a reallocation.
        values = input;
        for (size_t i = 0; i < RoundValues; i += 4)
            ZrMathUtilities::RoundClosestSIMD(values[i], values[i + 1], values[i + 2], values[i + 3]);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    // An item is a group of four values, one RoundClosestSIMD call: 1024 per iteration.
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

// A star-shaped, concave outline around the origin with a random radius per vertex.
ZrPolygon star(unsigned int vertices, double minRadius, double maxRadius, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> r(minRadius, maxRadius);
    std::vector<ZrPoint3d> points;
    points.reserve(vertices);
    for (unsigned int i = 0; i < vertices; ++i) {
        // The product is a double before the division, so nothing is truncated: 4 vertices give 0,
        // a quarter, a half and three quarters of a turn. The angles only increase, so with
        // positive radii the outline runs counterclockwise without crossing itself. The first
        // vertex is not repeated at the end.
        const double angle = 2 * M_PI * i / vertices;
        const double radius = r(rng);
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0);
    }
    return ZrPolygon(std::move(points));
}

using BPolygon = bg::model::polygon<BPoint>;
using BLinestring = bg::model::linestring<BPoint>;

// Works for a ring and a linestring alike. The first point is appended again because Boost expects
// a closed ring by default, and a linestring would otherwise lack the last edge: 3 vertices become
// 4 points. The polygon must not be empty.
template<typename Geometry>
void appendOutline(const ZrPolygon &polygon, Geometry &g)
{
    for (const ZrPoint3d &p : polygon.getPoints())
        bg::append(g, BPoint(p.getX(), p.getY()));
    const ZrPoint3d &first = polygon.getFirst();
    bg::append(g, BPoint(first.getX(), first.getY()));
}

// With radii from 300 to 1000 against points spread over -1000 to 1000 on both axes, the queries
// contain hits near the origin, misses in the corners and undecided ones between.
const ZrPolygon &containmentPolygon()
{
    static const ZrPolygon polygon = star(1000, 300, 1000, 11);
    return polygon;
}

void PointInPolygon_ours(benchmark::State &state)
{
    const ZrPolygon &polygon = containmentPolygon();
    std::vector<ZrPoint3d> in;
    in.reserve(Count);
    for (const ZrPoint2d &p : points())
        in.emplace_back(p.getX(), p.getY(), 0);
    for (auto _ : state) {
        unsigned int inside = 0;
        // Anything but NotContained counts, so a point on the outline is a hit too.
        for (const ZrPoint3d &p : in)
            inside += polygon.contains(p) != NotContained;
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Count);
}

void PointInPolygon_reference(benchmark::State &state)
{
    BPolygon polygon;
    appendOutline(containmentPolygon(), polygon.outer());
    // Boost's default polygon is clockwise while star() runs counterclockwise; correct() reverses
    // the ring, which the containment test relies on.
    bg::correct(polygon);
    std::vector<BPoint> in;
    in.reserve(Count);
    for (const ZrPoint2d &p : points())
        in.emplace_back(p.getX(), p.getY());
    for (auto _ : state) {
        unsigned int inside = 0;
        // covered_by includes the boundary, as the comparison with NotContained does; within would
        // leave it out.
        for (const BPoint &p : in)
            inside += bg::covered_by(p, polygon);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Count);
}

// Both outlines have vertices at the same 500 angles but different radii, because the seeds
// differ, so they cross wherever the longer radius changes sides.
void PolygonIntersect_ours(benchmark::State &state)
{
    const ZrPolygon a = star(500, 300, 1000, 21);
    const ZrPolygon b = star(500, 300, 1000, 22);
    for (auto _ : state) {
        // A fresh list per iteration keeps results from piling up; its construction and
        // destruction are timed, as with the multi_point of the reference.
        ZrIntersectionList bounded;
        a.intersect(ZrPolygonRule::Closed, b, ZrPolygonRule::Closed, &bounded, nullptr, false);
        benchmark::DoNotOptimize(bounded.size());
    }
}

// Linestrings instead of polygons, since the points where the outlines meet are wanted and not the
// common area. The seeds match those of the other contender.
void PolygonIntersect_reference(benchmark::State &state)
{
    BLinestring a, b;
    appendOutline(star(500, 300, 1000, 21), a);
    appendOutline(star(500, 300, 1000, 22), b);
    for (auto _ : state) {
        bg::model::multi_point<BPoint> meetings;
        bg::intersection(a, b, meetings);
        benchmark::DoNotOptimize(meetings.size());
    }
}

} // namespace

BENCHMARK(PointInPolygon_ours)->Name("PointInPolygon/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PointInPolygon_reference)->Name("PointInPolygon/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(PolygonIntersect_ours)->Name("PolygonIntersect/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PolygonIntersect_reference)->Name("PolygonIntersect/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(SegmentIntersection_ours)->Name("SegmentIntersection/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SegmentIntersection_reference)->Name("SegmentIntersection/reference")->Unit(benchmark::kMillisecond);
// The template argument is the kind passed to transformOfKind(), so the same number has to appear
// in both lines of a pair, and the name has to fit that case.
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
// Left at the default unit of nanoseconds, because an iteration handles only 4096 values instead
// of a million.
BENCHMARK(RoundClosestSIMD_ours)->Name("RoundClosestSIMD/ours");
BENCHMARK(RoundClosestSIMD_reference)->Name("RoundClosestSIMD/reference");
