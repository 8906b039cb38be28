/*
 * Gives geometry code one set of names for float and double arithmetic, with the precision chosen
 * by the argument type. Small functions are inline, while the batch forms jump through a shared
 * table of function pointers that the source file fills to suit the processor. Rounding to a
 * number of decimals goes through Round, which scales, applies the rule and scales back. Float
 * versions of functions such as sin, pow and log compute in double and narrow only the result.
 */
#pragma once

#include "ZrRounding.h"
#include "ZrUtilitiesExport.h"

#include <cmath>

class ZrPoint3d;

// Tolerant comparison, rounding rules, batch rounding and clamping, minimum and maximum,
// angles and thin wrappers over the standard functions, in float and double.
namespace ZrMathUtilities {

// The batch forms, chosen once from the processor when the library loads.
struct Dispatch
{
    // The source file fills the scalar table by position, so the order of these members matters.
    void (*round1f)(float &);
    void (*round1d)(double &);
    void (*round2d)(double &, double &);
    void (*round4f)(float &, float &, float &, float &);
    void (*round4d)(double &, double &, double &, double &);
    // Takes four values, then four outputs, then the lower and upper limit.
    void (*roundAndClamp4)(float, float, float, float, int &, int &, int &, int &, int, int);
    void (*clamp4i)(int &, int &, int &, int &, int, int);
    // Each pointer must address three consecutive doubles; min and max are read and then updated.
    void (*minmax3d)(double *min, double *max, const double *p);
};
// Exported because the inline wrappers below are compiled into the calling modules and read the
// table directly.
ZRUTILITIES_EXPORT extern Dispatch dispatch;

// The epsilons serve as a relative factor in fuzzyCompare but as an absolute limit in fuzzyIsNull.
constexpr float kEpsilonF = 0.00001f;
constexpr double kEpsilon = 1e-12;
constexpr double kPi = 3.141592653589793;
constexpr float kPiF = 3.14159274101257f;
constexpr double kTwoPi = 6.283185307179586;
constexpr float kTwoPiF = 6.28318548202515f;

ZRUTILITIES_EXPORT bool fuzzyCompare(float a, float b);
ZRUTILITIES_EXPORT bool fuzzyCompare(double a, double b);
// Needed beside fuzzyCompare, whose tolerance shrinks to nothing at zero. NaN is not null, as its
// comparison fails.
inline bool fuzzyIsNull(float x) { return std::fabs(x) <= kEpsilonF; }
inline bool fuzzyIsNull(double x) { return std::fabs(x) <= kEpsilon; }
// Relies on NaN being unequal to itself, so compiler options that assume there are no NaNs would
// break it.
inline bool isNaN(float x) { return x != x; }
inline bool isNaN(double x) { return x != x; }
inline bool isInf(float x) { return std::isinf(x); }
inline bool isInf(double x) { return std::isinf(x); }
inline bool isFinite(float x) { return std::isfinite(x); }
inline bool isFinite(double x) { return std::isfinite(x); }
inline bool isInfOrNan(float x) { return isInf(x) || isNaN(x); }
inline bool isInfOrNan(double x) { return isInf(x) || isNaN(x); }
// Picks out values that cannot serve as a divisor with a finite result; negative zero counts as
// zero.
inline bool isInfOrNanOrZero(float x) { return x == 0 || isInfOrNan(x); }
inline bool isInfOrNanOrZero(double x) { return x == 0 || isInfOrNan(x); }

ZRUTILITIES_EXPORT float Round(float x, ZrRounding mode);
ZRUTILITIES_EXPORT double Round(double x, ZrRounding mode);
ZRUTILITIES_EXPORT float Round(float x, ZrRounding mode, int decimals);
ZRUTILITIES_EXPORT double Round(double x, ZrRounding mode, int decimals);
inline float RoundFloor(float x) { return std::floor(x); }
inline double RoundFloor(double x) { return std::floor(x); }
inline float RoundCeil(float x) { return std::ceil(x); }
inline double RoundCeil(double x) { return std::ceil(x); }
// Drops the fraction: 2.7 gives 2 and -2.7 gives -2. NaN takes the ceil branch and stays NaN.
inline float RoundTowardZero(float x) { return x >= 0 ? std::floor(x) : std::ceil(x); }
inline double RoundTowardZero(double x) { return x >= 0 ? std::floor(x) : std::ceil(x); }
// Any fraction moves outward: 2.1 gives 3 and -2.1 gives -3, while whole numbers stay.
inline float RoundAwayFromZero(float x) { return x < 0 ? std::floor(x) : std::ceil(x); }
inline double RoundAwayFromZero(double x) { return x < 0 ? std::floor(x) : std::ceil(x); }
// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3, whatever rounding mode the processor
// is set to.
inline float RoundClosest(float x) { return std::round(x); }
inline double RoundClosest(double x) { return std::round(x); }
// Differs from RoundClosest only at exact halves: 2.5 gives 2, 3.5 gives 4.
ZRUTILITIES_EXPORT float RoundHalfToEven(float x);
ZRUTILITIES_EXPORT double RoundHalfToEven(double x);
// Rounds to the nearest multiple of 0.05 by counting steps: 1.23 is 24.6 steps, which becomes 25
// and gives 1.25.
ZRUTILITIES_EXPORT float RoundSwiss5Rappen(float x);
ZRUTILITIES_EXPORT double RoundSwiss5Rappen(double x);
inline float RoundFloor(float x, int decimals) { return Round(x, Floor, decimals); }
inline double RoundFloor(double x, int decimals) { return Round(x, Floor, decimals); }
inline float RoundCeil(float x, int decimals) { return Round(x, Ceil, decimals); }
inline double RoundCeil(double x, int decimals) { return Round(x, Ceil, decimals); }
inline float RoundTowardZero(float x, int decimals) { return Round(x, TowardZero, decimals); }
inline double RoundTowardZero(double x, int decimals) { return Round(x, TowardZero, decimals); }
inline float RoundAwayFromZero(float x, int decimals) { return Round(x, AwayFromZero, decimals); }
inline double RoundAwayFromZero(double x, int decimals) { return Round(x, AwayFromZero, decimals); }
inline float RoundClosest(float x, int decimals) { return Round(x, Closest, decimals); }
inline double RoundClosest(double x, int decimals) { return Round(x, Closest, decimals); }
inline float RoundHalfToEven(float x, int decimals) { return Round(x, HalfToEven, decimals); }
inline double RoundHalfToEven(double x, int decimals) { return Round(x, HalfToEven, decimals); }

inline void RoundClosestSIMD(float &a) { dispatch.round1f(a); }
// The table has no form for two floats, so b fills the spare places. All of them receive the same
// result, and rounding a whole number again in the scalar form changes nothing.
inline void RoundClosestSIMD(float &a, float &b) { dispatch.round4f(a, b, b, b); }
inline void RoundClosestSIMD(float &a, float &b, float &c) { dispatch.round4f(a, b, c, c); }
inline void RoundClosestSIMD(float &a, float &b, float &c, float &d) { dispatch.round4f(a, b, c, d); }
inline void RoundClosestSIMD(double &a) { dispatch.round1d(a); }
inline void RoundClosestSIMD(double &a, double &b) { dispatch.round2d(a, b); }
// The third value also fills the fourth place, for the same reason as in the float forms.
inline void RoundClosestSIMD(double &a, double &b, double &c) { dispatch.round4d(a, b, c, c); }
inline void RoundClosestSIMD(double &a, double &b, double &c, double &d) { dispatch.round4d(a, b, c, d); }
// Rounds to the nearest whole number before clamping; NaN gives lo, and values beyond the int
// range end at the nearer limit. Requires lo no greater than hi.
inline void RoundToClosestIntegerAndClamp(float a, float b, float c, float d, int &ra, int &rb, int &rc, int &rd,
                                          int lo, int hi)
{
    dispatch.roundAndClamp4(a, b, c, d, ra, rb, rc, rd, lo, hi);
}
inline void clamp(int &a, int &b, int &c, int &d, int lo, int hi) { dispatch.clamp4i(a, b, c, d, lo, hi); }
// The floating-point clamps do not use the table; they are plain code at every level.
ZRUTILITIES_EXPORT void clamp(float &a, float &b, float &c, float &d, float lo, float hi);
ZRUTILITIES_EXPORT void clamp(double &a, double &b, double lo, double hi);

// Not symmetric for NaN: a failed comparison returns the second operand, so (NaN, 1) gives 1 but
// (1, NaN) gives NaN. The margins and the scalar bounds update inherit this rule.
inline float zrmax(float a, float b) { return a > b ? a : b; }
inline double zrmax(double a, double b) { return a > b ? a : b; }
inline float zrmin(float a, float b) { return a < b ? a : b; }
inline double zrmin(double a, double b) { return a < b ? a : b; }
inline float zrmax(float a, float b, float c) { return zrmax(zrmax(a, b), c); }
inline double zrmax(double a, double b, double c) { return zrmax(zrmax(a, b), c); }
inline float zrmin(float a, float b, float c) { return zrmin(zrmin(a, b), c); }
inline double zrmin(double a, double b, double c) { return zrmin(zrmin(a, b), c); }
inline float zrmax(float a, float b, float c, float d) { return zrmax(zrmax(zrmax(a, b), c), d); }
// Pairs b with d and a with c, unlike the float form, which goes from left to right. For ordinary
// numbers the result is the same, but a single NaN survives here only in c, and in the float form
// only in d.
inline double zrmax(double a, double b, double c, double d) { return zrmax(zrmax(b, d), zrmax(a, c)); }
inline float zrmin(float a, float b, float c, float d) { return zrmin(zrmin(zrmin(a, b), c), d); }
inline double zrmin(double a, double b, double c, double d) { return zrmin(zrmin(b, d), zrmin(a, c)); }
// Per coordinate: max grows to p, min shrinks to p.
ZRUTILITIES_EXPORT void zrminmax(ZrPoint3d &min, ZrPoint3d &max, const ZrPoint3d &p);

// The float conversions calculate in float throughout, unlike the float trigonometric functions
// below.
inline float toDegree(float x) { return x * 180.0f / kPiF; }
inline double toDegree(double x) { return x * 180.0 / kPi; }
inline float toRadian(float x) { return x / 180.0f * kPiF; }
inline double toRadian(double x) { return x / 180.0 * kPi; }
// The result is at least 0 and below the full turn, so -90 gives 270 and 360 gives 0.
ZRUTILITIES_EXPORT float normalizeAngleDegree(float x);
ZRUTILITIES_EXPORT double normalizeAngleDegree(double x);
ZRUTILITIES_EXPORT float normalizeAngleRadian(float x);
ZRUTILITIES_EXPORT double normalizeAngleRadian(double x);

// Within this namespace these names hide the global ones, so the std:: prefix is what keeps each
// wrapper from calling itself.
inline float sin(float x) { return static_cast<float>(std::sin(double(x))); }
inline double sin(double x) { return std::sin(x); }
inline float cos(float x) { return static_cast<float>(std::cos(double(x))); }
inline double cos(double x) { return std::cos(x); }
inline float tan(float x) { return static_cast<float>(std::tan(double(x))); }
inline double tan(double x) { return std::tan(x); }
inline float asin(float x) { return static_cast<float>(std::asin(double(x))); }
inline double asin(double x) { return std::asin(x); }
inline float acos(float x) { return static_cast<float>(std::acos(double(x))); }
inline double acos(double x) { return std::acos(x); }
inline float atan(float x) { return static_cast<float>(std::atan(double(x))); }
inline double atan(double x) { return std::atan(x); }
// As in the standard function, y comes first.
inline float atan2(float y, float x) { return static_cast<float>(std::atan2(double(y), double(x))); }
inline double atan2(double y, double x) { return std::atan2(y, x); }
inline float sqrt(float x) { return static_cast<float>(std::sqrt(double(x))); }
inline double sqrt(double x) { return std::sqrt(x); }
// Round uses the overloads with an int exponent for its powers of ten: 10 with 2 decimals gives a
// scale of 100.
inline float pow(float x, int n) { return static_cast<float>(std::pow(double(x), n)); }
inline double pow(double x, int n) { return std::pow(x, n); }
inline float pow(float x, float y) { return static_cast<float>(std::pow(double(x), double(y))); }
inline double pow(double x, double y) { return std::pow(x, y); }
inline float log(float x) { return static_cast<float>(std::log(double(x))); }
inline double log(double x) { return std::log(x); }
ZRUTILITIES_EXPORT float log2(float x);
ZRUTILITIES_EXPORT double log2(double x);
// The quotient of natural logarithms gives the logarithm to any base, so 8 with base 2 gives about
// 3. A base of 1 makes the divisor 0 and yields no finite result.
inline float logX(float x, float base) { return static_cast<float>(std::log(double(x)) / std::log(double(base))); }
inline double logX(double x, double base) { return std::log(x) / std::log(base); }
// Stays in float, since the floor or ceiling of a float is itself exactly a float.
inline float floor(float x) { return std::floor(x); }
inline double floor(double x) { return std::floor(x); }
inline float ceil(float x) { return std::ceil(x); }
inline double ceil(double x) { return std::ceil(x); }
// The result takes the sign of a, so -90 with 360 stays -90; the angle functions handle negative
// input separately for that reason.
inline double fmod(double a, double b) { return std::fmod(a, b); }

} // namespace ZrMathUtilities
