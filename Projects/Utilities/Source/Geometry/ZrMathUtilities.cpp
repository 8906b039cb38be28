/*
 * Implements the larger numeric helpers and three families of batch functions: scalar, SSE4.1 and
 * AVX. A shared table of function pointers starts with the scalar family and is replaced while the
 * library loads by the best one the processor supports, so callers jump through it without testing
 * the processor. Single values are rounded through roundBy, which picks the rule from the mode,
 * and the forms with decimals scale by a power of ten around it. The table is replaced without
 * synchronisation, so a level must not be selected while other threads use the batch forms.
 */
#include "ZrMathUtilities.h"
#include "ZrMathUtilities_p.h"

#include "ZrInstructionSet.h"
#include "ZrInstructionSet_p.h"
#include "ZrPoint3d.h"

#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ZrMathUtilities {
namespace {

// Scalar forms.

void round1fScalar(float &a) { a = std::round(a); }
void round1dScalar(double &a) { a = std::round(a); }
void round2dScalar(double &a, double &b)
{
    a = std::round(a);
    b = std::round(b);
}
void round4fScalar(float &a, float &b, float &c, float &d)
{
    a = std::round(a);
    b = std::round(b);
    c = std::round(c);
    d = std::round(d);
}
void round4dScalar(double &a, double &b, double &c, double &d)
{
    a = std::round(a);
    b = std::round(b);
    c = std::round(c);
    d = std::round(d);
}

int clampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Clamps before converting, so no value outside the int range is ever converted; NaN gives lo.
int roundToIntAndClamp(float x, int lo, int hi)
{
    const float r = std::round(x);
    // Only NaN differs from itself; it must leave here because the range tests below would all
    // fail and let it reach the cast.
    if (r != r)
        return lo;
    int v;
    // The limits are powers of two that float holds exactly. INT_MAX itself has no float value;
    // the largest float below 2^31 is 2147483520, which converts without overflow.
    if (r <= -2147483648.0f)
        v = INT_MIN;
    else if (r >= 2147483648.0f)
        v = INT_MAX;
    else
        v = static_cast<int>(r);
    return clampInt(v, lo, hi);
}

void roundAndClamp4Scalar(float a, float b, float c, float d, int &ra, int &rb, int &rc, int &rd, int lo, int hi)
{
    ra = roundToIntAndClamp(a, lo, hi);
    rb = roundToIntAndClamp(b, lo, hi);
    rc = roundToIntAndClamp(c, lo, hi);
    rd = roundToIntAndClamp(d, lo, hi);
}

void clamp4iScalar(int &a, int &b, int &c, int &d, int lo, int hi)
{
    a = clampInt(a, lo, hi);
    b = clampInt(b, lo, hi);
    c = clampInt(c, lo, hi);
    d = clampInt(d, lo, hi);
}

void minmax3dScalar(double *min, double *max, const double *p)
{
    for (int i = 0; i < 3; ++i) {
        // The stored bound is the first operand, so a NaN coordinate replaces both bounds, and the
        // next point then replaces the NaN.
        max[i] = zrmax(max[i], p[i]);
        min[i] = zrmin(min[i], p[i]);
    }
}

// SSE4.1 forms: trunc(x + copysign(0.5, x)).

__attribute__((target("sse4.1"))) __m128 roundPs(__m128 v)
{
    // Negative zero has only its sign bit set, so the mask extracts the sign of each lane, and the
    // OR puts it on 0.5. For -2.5 this adds -0.5 and truncates -3.0 to -3; for 2.3 it truncates
    // 2.8 to 2.
    const __m128 sign = _mm_and_ps(v, _mm_set1_ps(-0.0f));
    return _mm_round_ps(_mm_add_ps(v, _mm_or_ps(sign, _mm_set1_ps(0.5f))), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
}

__attribute__((target("sse4.1"))) __m128d roundPd(__m128d v)
{
    const __m128d sign = _mm_and_pd(v, _mm_set1_pd(-0.0));
    return _mm_round_pd(_mm_add_pd(v, _mm_or_pd(sign, _mm_set1_pd(0.5))), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
}

__attribute__((target("sse4.1"))) void round1fSse(float &a)
{
    a = _mm_cvtss_f32(roundPs(_mm_set_ss(a)));
}

__attribute__((target("sse4.1"))) void round1dSse(double &a)
{
    a = _mm_cvtsd_f64(roundPd(_mm_set_sd(a)));
}

__attribute__((target("sse4.1"))) void round2dSse(double &a, double &b)
{
    // The set intrinsic takes the high lane first, so a ends up in the low lane.
    const __m128d r = roundPd(_mm_set_pd(b, a));
    a = _mm_cvtsd_f64(r);
    // Only the low lane can be read as a scalar, so the high lane is moved down first.
    b = _mm_cvtsd_f64(_mm_unpackhi_pd(r, r));
}

__attribute__((target("sse4.1"))) void round4fSse(float &a, float &b, float &c, float &d)
{
    alignas(16) float out[4];
    // Arguments run from the high lane down, which makes out[0] belong to a. The store requires
    // the 16-byte alignment of out.
    _mm_store_ps(out, roundPs(_mm_set_ps(d, c, b, a)));
    a = out[0];
    b = out[1];
    c = out[2];
    d = out[3];
}

__attribute__((target("sse4.1"))) void round4dSse(double &a, double &b, double &c, double &d)
{
    // An SSE register holds two doubles, so the four values go in two pairs.
    round2dSse(a, b);
    round2dSse(c, d);
}

__attribute__((target("sse4.1"))) void roundAndClamp4Sse(float a, float b, float c, float d, int &ra, int &rb, int &rc,
                                                          int &rd, int lo, int hi)
{
    __m128 r = roundPs(_mm_set_ps(d, c, b, a));
    // max takes its second operand for NaN; values from 2^31 up convert to the "indefinite"
    // integer, so they are replaced by INT_MAX.
    r = _mm_max_ps(r, _mm_set1_ps(-2147483648.0f));
    const __m128i tooLarge = _mm_castps_si128(_mm_cmpge_ps(r, _mm_set1_ps(2147483648.0f)));
    // Where the mask is set, the blend takes INT_MAX in place of the converted value. A NaN has
    // become -2^31 by now, converts to INT_MIN and is raised to lo below, as in the scalar form.
    __m128i v = _mm_blendv_epi8(_mm_cvttps_epi32(r), _mm_set1_epi32(INT_MAX), tooLarge);
    // Callers must pass lo no greater than hi. The upper limit is applied last here, so with lo 5
    // and hi 2 an input of 0 gives 2, whereas clampInt gives 5.
    v = _mm_min_epi32(_mm_max_epi32(v, _mm_set1_epi32(lo)), _mm_set1_epi32(hi));
    alignas(16) int out[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(out), v);
    ra = out[0];
    rb = out[1];
    rc = out[2];
    rd = out[3];
}

__attribute__((target("sse4.1"))) void clamp4iSse(int &a, int &b, int &c, int &d, int lo, int hi)
{
    __m128i v = _mm_set_epi32(d, c, b, a);
    v = _mm_min_epi32(_mm_max_epi32(v, _mm_set1_epi32(lo)), _mm_set1_epi32(hi));
    alignas(16) int out[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(out), v);
    a = out[0];
    b = out[1];
    c = out[2];
    d = out[3];
}

// AVX forms.

__attribute__((target("avx"))) void round4dAvx(double &a, double &b, double &c, double &d)
{
    const __m256d v = _mm256_set_pd(d, c, b, a);
    const __m256d sign = _mm256_and_pd(v, _mm256_set1_pd(-0.0));
    const __m256d r = _mm256_round_pd(_mm256_add_pd(v, _mm256_or_pd(sign, _mm256_set1_pd(0.5))),
                                      _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    // The aligned 256-bit store needs 32-byte alignment.
    alignas(32) double out[4];
    _mm256_store_pd(out, r);
    a = out[0];
    b = out[1];
    c = out[2];
    d = out[3];
}

__attribute__((target("avx"))) void minmax3dAvx(double *min, double *max, const double *p)
{
    // Three lanes only: the fourth would lie past the point.
    const __m256i mask = _mm256_set_epi64x(0, -1, -1, -1);
    // The mask's lanes are also listed from the high end, so the zero switches off the fourth
    // lane. Masked loads read it as 0, and masked stores leave the memory behind the third double
    // untouched.
    const __m256d point = _mm256_maskload_pd(p, mask);
    // Operand order keeps the scalar rule: the second operand wins ties and NaN.
    _mm256_maskstore_pd(max, mask, _mm256_max_pd(_mm256_maskload_pd(max, mask), point));
    _mm256_maskstore_pd(min, mask, _mm256_min_pd(_mm256_maskload_pd(min, mask), point));
}

// The entries are matched to the members of Dispatch by position, so both lists must change
// together. Being constexpr, the table can initialise dispatch before any code runs.
constexpr Dispatch kScalar = {round1fScalar, round1dScalar, round2dScalar,        round4fScalar,
                              round4dScalar, roundAndClamp4Scalar, clamp4iScalar, minmax3dScalar};

DispatchLevel bestLevel()
{
    // SSE4.1 is required as well, because the AVX level keeps the SSE forms for the entries that
    // have no AVX version.
    if (ZrInstructionSetPrivate::avxUsable() && ZrInstructionSet::SSE41())
        return DispatchLevel::Avx;
    if (ZrInstructionSet::SSE41())
        return DispatchLevel::Sse41;
    return DispatchLevel::Scalar;
}

// Keeps r, the nearest rounding, unless x lies exactly halfway between whole numbers; then the
// even neighbour wins. For 2.5 the floor 2 is even and is returned; for 3.5 the floor 3 is odd,
// giving 4; for -2.5 the floor -3 is odd, giving -2.
template<typename T>
T nearestFloorOrEven(T x, T r)
{
    const T f = std::floor(x);
    if (x - f != T(0.5))
        return r;
    return std::fmod(f, T(2)) == 0 ? f : f + 1;
}

// Rule 6 goes through 32-bit integers; outside their range it rounds in floating point, and
// values that are whole already (from 2^52, float 2^23) stay as they are.
double roundHalfUp(double x)
{
    if (x != x)
        return x;
    // The bound keeps x + 0.5 below 2^31, so the cast cannot overflow.
    if (x >= 0 && x < 2147483647.0)
        return static_cast<int>(x + 0.5);
    if (x < 0 && x > -2147483647.0) {
        // A cast truncates toward zero, which would be wrong for negative values, so k is a whole
        // number below x and only the positive remainder is rounded. For -2.5, k is -3 and the
        // remainder 0.5 becomes 1, giving -2; for -2.7 the remainder 0.3 becomes 0, giving -3.
        const int k = static_cast<int>(x - 1);
        return k + static_cast<int>((x - k) + 0.5);
    }
    return std::fabs(x) >= 4503599627370496.0 ? x : std::floor(x + 0.5);
}

float roundHalfUp(float x)
{
    if (x != x)
        return x;
    // Every float below this size fits an int, so the casts that follow need no further range
    // test.
    if (std::fabs(x) >= 8388608.0f)
        return x;
    if (x >= 0)
        return static_cast<float>(static_cast<int>(x + 0.5f));
    const int k = static_cast<int>(x - 1);
    return static_cast<float>(k + static_cast<int>((x - k) + 0.5f));
}

template<typename T>
T roundBy(T x, ZrRounding mode)
{
    // A mode outside the listed ones falls through the switch and returns x unchanged.
    switch (mode) {
    case Floor: return RoundFloor(x);
    case Ceil: return RoundCeil(x);
    case TowardZero: return RoundTowardZero(x);
    case AwayFromZero: return RoundAwayFromZero(x);
    case Closest: return RoundClosest(x);
    case HalfUp: return roundHalfUp(x);
    case HalfToEven: return RoundHalfToEven(x);
    case Swiss5Rappen: return RoundSwiss5Rappen(x);
    }
    return x;
}

// Brings an angle into the range from 0 up to, but not including, the full turn. With 360, an
// input of 750 gives 30, and -90 gives 360 - 90 = 270. NaN and infinite input give NaN.
template<typename T>
T normalizeAngle(T x, T fullTurn)
{
    T result;
    if (x < 0) {
        const T r = static_cast<T>(std::fmod(-double(x), double(fullTurn)));
        // A whole number of negative turns leaves remainder 0, which must stay 0 and not become
        // the full turn.
        result = r == 0 ? r : fullTurn - r;
    } else {
        result = static_cast<T>(std::fmod(double(x), double(fullTurn)));
    }
    // A tiny negative angle would give the full turn itself.
    return result >= fullTurn ? T(0) : result;
}

} // namespace

// Constant initialisation fills the table first, so static constructors elsewhere can already call
// the batch forms.
Dispatch dispatch = kScalar;

DispatchLevel bestDispatchLevel()
{
    // The local static runs the processor test once; later calls return the stored level.
    static const DispatchLevel level = bestLevel();
    return level;
}

void selectDispatch(DispatchLevel level)
{
    // Levels build on each other: start from scalar, overlay SSE4.1, then AVX. Starting afresh
    // also lets a lower level be selected again later. The level must not exceed
    // bestDispatchLevel(), or the processor may meet instructions it cannot execute.
    Dispatch d = kScalar;
    if (level >= DispatchLevel::Sse41) {
        d.round1f = round1fSse;
        d.round1d = round1dSse;
        d.round2d = round2dSse;
        d.round4f = round4fSse;
        d.round4d = round4dSse;
        d.roundAndClamp4 = roundAndClamp4Sse;
        d.clamp4i = clamp4iSse;
    }
    if (level >= DispatchLevel::Avx) {
        d.round4d = round4dAvx;
        d.minmax3d = minmax3dAvx;
    }
    dispatch = d;
}

namespace {
// Chosen while the library loads; until then the scalar forms serve.
const bool kDispatchSelected = (selectDispatch(bestDispatchLevel()), true);
} // namespace

bool fuzzyCompare(float a, float b)
{
    // The tolerance is relative to the smaller magnitude: for 100 and 100.0005 it is about 0.001,
    // so they match. Against zero it is 0, so only zero matches; use fuzzyIsNull there. NaN
    // matches nothing, and neither do two equal infinities, whose difference is NaN.
    const float tolerance = static_cast<float>(double(std::fmin(std::fabs(a), std::fabs(b))) * double(kEpsilonF));
    return tolerance >= std::fabs(a - b);
}

bool fuzzyCompare(double a, double b)
{
    const double tolerance = static_cast<double>((long double)std::fmin(std::fabs(a), std::fabs(b)) * kEpsilon);
    return tolerance >= std::fabs(a - b);
}

float Round(float x, ZrRounding mode) { return roundBy(x, mode); }
double Round(double x, ZrRounding mode) { return roundBy(x, mode); }

float Round(float x, ZrRounding mode, int decimals)
{
    // Zero or negative decimals round to a whole number; there is no rounding to tens.
    if (decimals <= 0)
        return roundBy(x, mode);
    const float p = pow(10.0f, decimals);
    // Rounding 1.26 down to one decimal scales it to 12.6, takes 12 and divides back to 1.2.
    return roundBy(x * p, mode) / p;
}

double Round(double x, ZrRounding mode, int decimals)
{
    if (decimals <= 0)
        return roundBy(x, mode);
    const double p = pow(10.0, decimals);
    return roundBy(x * p, mode) / p;
}

float RoundHalfToEven(float x) { return nearestFloorOrEven(x, RoundClosest(x)); }
double RoundHalfToEven(double x) { return nearestFloorOrEven(x, RoundClosest(x)); }
float RoundSwiss5Rappen(float x) { return RoundClosest(x / 0.05f) * 0.05f; }
double RoundSwiss5Rappen(double x) { return RoundClosest(x / 0.05) * 0.05; }

void clamp(float &a, float &b, float &c, float &d, float lo, float hi)
{
    // The upper limit is applied last, so it wins when the limits are inverted. NaN passes through
    // both calls unchanged.
    for (float *v : {&a, &b, &c, &d})
        *v = std::min(std::max(*v, lo), hi);
}

void clamp(double &a, double &b, double lo, double hi)
{
    a = std::min(std::max(a, lo), hi);
    b = std::min(std::max(b, lo), hi);
}

float normalizeAngleDegree(float x) { return normalizeAngle(x, 360.0f); }
double normalizeAngleDegree(double x) { return normalizeAngle(x, 360.0); }
float normalizeAngleRadian(float x) { return normalizeAngle(x, kTwoPiF); }
double normalizeAngleRadian(double x) { return normalizeAngle(x, kTwoPi); }

void zrminmax(ZrPoint3d &min, ZrPoint3d &max, const ZrPoint3d &p)
{
    // The table works on plain doubles, so this relies on a ZrPoint3d starting with its three
    // coordinates as consecutive doubles.
    dispatch.minmax3d(reinterpret_cast<double *>(&min), reinterpret_cast<double *>(&max), reinterpret_cast<const double *>(&p));
}

// The cast selects the double overload; without it the function would call itself.
float log2(float x) { return static_cast<float>(log2(double(x))); }

double log2(double x)
{
    // Computed on first use, so calls during static initialisation work too. The quotient can miss
    // a whole number by a rounding step, even for powers of two.
    static const double ln2 = std::log(2.0);
    return std::log(x) / ln2;
}

} // namespace ZrMathUtilities
