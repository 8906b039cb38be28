// Every named constant of the geometry library that is static data lives here, in one
// translation unit, so that they are built in this order and no constant reads another before
// it exists. Keep new ones in dependency order.
#include "ZrDistanceCompare.h"

// The comparison is strict, so a candidate at the same distance does not replace the best so far,
// and a NaN distance is refused. This is a std::function object built at startup; static
// initialisers in other source files must not count on it existing yet.
const ZrDistanceCompare::Function ZrDistanceCompare::LESS_THAN = [](double a, double b) { return a < b; };
// Takes a candidate only if it is at least 1 closer: with a best of 5, a candidate of 4 is taken
// and 4.5 is refused. Small improvements thus do not displace the earlier result, which may then
// not be the very closest.
const ZrDistanceCompare::Function ZrDistanceCompare::LESS_THAN__DELTA_ONE = [](double a, double b) {
    return b - a >= 1;
};

// Vectors. The diagonals are built from the axes, so the axes come first.
#include "ZrVector2d.h"
#include "ZrVector3d.h"
#include "ZrVector4d.h"

const ZrVector2d ZrVector2d::ZERO(0, 0);
const ZrVector2d ZrVector2d::UNIT_X(1, 0);
const ZrVector2d ZrVector2d::UNIT_Y(0, 1);
// Both components are 1, so the length is the square root of 2, not 1. Normalise it before using
// it as a pure direction.
const ZrVector2d ZrVector2d::UNIT_XY(1, 1);

const ZrVector3d ZrVector3d::ZERO(0, 0, 0);
const ZrVector3d ZrVector3d::ONE(1, 1, 1);
const ZrVector3d ZrVector3d::UNIT_X(1, 0, 0);
const ZrVector3d ZrVector3d::UNIT_Y(0, 1, 0);
const ZrVector3d ZrVector3d::UNIT_Z(0, 0, 1);
// This and the other combined axes are plain sums and are not normalised: two axes give length
// sqrt(2), and UNIT_XYZ gives sqrt(3).
const ZrVector3d ZrVector3d::UNIT_XY(1, 1, 0);
const ZrVector3d ZrVector3d::UNIT_XZ(1, 0, 1);
const ZrVector3d ZrVector3d::UNIT_YZ(0, 1, 1);
const ZrVector3d ZrVector3d::UNIT_XYZ(1, 1, 1);
const ZrVector3d ZrVector3d::LEFT(-1, 0, 0);
const ZrVector3d ZrVector3d::RIGHT(1, 0, 0);
// Up is negative Y, as in screen coordinates where Y grows downward. Code working with Y pointing
// up must not use UP and DOWN unchanged.
const ZrVector3d ZrVector3d::UP(0, -1, 0);
const ZrVector3d ZrVector3d::DOWN(0, 1, 0);
// The sum (-1, -1, 0) has length sqrt(2); normalising brings it to about (-0.707, -0.707, 0). The
// four diagonals thus have the same length as LEFT, RIGHT, UP and DOWN, unlike UNIT_XY.
const ZrVector3d ZrVector3d::LEFT_UP = (ZrVector3d::LEFT + ZrVector3d::UP).normalized();
const ZrVector3d ZrVector3d::LEFT_DOWN = (ZrVector3d::LEFT + ZrVector3d::DOWN).normalized();
const ZrVector3d ZrVector3d::RIGHT_UP = (ZrVector3d::RIGHT + ZrVector3d::UP).normalized();
const ZrVector3d ZrVector3d::RIGHT_DOWN = (ZrVector3d::RIGHT + ZrVector3d::DOWN).normalized();

const ZrVector4d ZrVector4d::ZERO(0, 0, 0, 0);
const ZrVector4d ZrVector4d::UNIT_X(1, 0, 0, 0);
const ZrVector4d ZrVector4d::UNIT_Y(0, 1, 0, 0);
const ZrVector4d ZrVector4d::UNIT_Z(0, 0, 1, 0);
const ZrVector4d ZrVector4d::UNIT_W(0, 0, 0, 1);
const ZrVector4d ZrVector4d::UNIT_XYZW(1, 1, 1, 1);

// Points.
#include "ZrPoint2d.h"
#include "ZrPoint3d.h"

// ORIGIN and ZERO hold the same value but are separate objects, so compare points by value and not
// by address.
const ZrPoint2d ZrPoint2d::ORIGIN(0, 0);
const ZrPoint2d ZrPoint2d::ZERO(0, 0);
const ZrPoint2d ZrPoint2d::ONE(1, 1);
const ZrPoint2d ZrPoint2d::MINUS_ONE(-1, -1);
const ZrPoint2d ZrPoint2d::X_ONE(1, 0);
const ZrPoint2d ZrPoint2d::Y_ONE(0, 1);

const ZrPoint3d ZrPoint3d::ORIGIN(0, 0, 0);
const ZrPoint3d ZrPoint3d::ZERO(0, 0, 0);
const ZrPoint3d ZrPoint3d::ONE(1, 1, 1);
const ZrPoint3d ZrPoint3d::MINUS_ONE(-1, -1, -1);
const ZrPoint3d ZrPoint3d::X_ONE(1, 0, 0);
const ZrPoint3d ZrPoint3d::Y_ONE(0, 1, 0);

// Dimensions, margins, scales.
#include "ZrDimension.h"
#include "ZrMargin.h"
#include "ZrScale.h"

// Both sides are 0, so isEmpty() is true for it. Any dimension with just one zero side is also
// empty without being equal to this constant.
const ZrDimension ZrDimension::EMPTY(0, 0);
const ZrMargin ZrMargin::NONE(0, 0, 0, 0);
// All three factors are 1. ZrDimension::scaled() reads the X and Y factors only, so scaling a
// dimension by this leaves its value as it was.
const ZrScale ZrScale::UNIFORM_ONE(1, 1, 1);

// Rotations.
#include "ZrRotation.h"

const ZrRotation ZrRotation::DEGREE_0 = ZrRotation::fromDegree(0);
const ZrRotation ZrRotation::DEGREE_1 = ZrRotation::fromDegree(1);
const ZrRotation ZrRotation::DEGREE_45 = ZrRotation::fromDegree(45);
const ZrRotation ZrRotation::DEGREE_90 = ZrRotation::fromDegree(90);
const ZrRotation ZrRotation::DEGREE_135 = ZrRotation::fromDegree(135);
const ZrRotation ZrRotation::DEGREE_180 = ZrRotation::fromDegree(180);
const ZrRotation ZrRotation::DEGREE_225 = ZrRotation::fromDegree(225);
const ZrRotation ZrRotation::DEGREE_270 = ZrRotation::fromDegree(270);
const ZrRotation ZrRotation::DEGREE_315 = ZrRotation::fromDegree(315);
// The ROTATION_ names repeat angles of the DEGREE_ group, built from the same arguments. Keep the
// two groups in step if either is changed.
const ZrRotation ZrRotation::ROTATION_0_DEGREE = ZrRotation::fromDegree(0);
const ZrRotation ZrRotation::ROTATION_45_DEGREE = ZrRotation::fromDegree(45);
const ZrRotation ZrRotation::ROTATION_90_DEGREE = ZrRotation::fromDegree(90);
const ZrRotation ZrRotation::ROTATION_135_DEGREE = ZrRotation::fromDegree(135);
const ZrRotation ZrRotation::ROTATION_180_DEGREE = ZrRotation::fromDegree(180);
const ZrRotation ZrRotation::ROTATION_225_DEGREE = ZrRotation::fromDegree(225);
const ZrRotation ZrRotation::ROTATION_270_DEGREE = ZrRotation::fromDegree(270);
const ZrRotation ZrRotation::ROTATION_315_DEGREE = ZrRotation::fromDegree(315);
const ZrRotation ZrRotation::DEGREE_E_MINUS_1 = ZrRotation::fromDegree(0.1);
const ZrRotation ZrRotation::DEGREE_E_MINUS_2 = ZrRotation::fromDegree(0.01);
const ZrRotation ZrRotation::DEGREE_E_MINUS_3 = ZrRotation::fromDegree(0.001);
const ZrRotation ZrRotation::DEGREE_E_MINUS_4 = ZrRotation::fromDegree(0.0001);
const ZrRotation ZrRotation::DEGREE_E_MINUS_5 = ZrRotation::fromDegree(0.00001);
const ZrRotation ZrRotation::DEGREE_E_MINUS_6 = ZrRotation::fromDegree(1e-6);
const ZrRotation ZrRotation::DEGREE_E_MINUS_7 = ZrRotation::fromDegree(1e-7);
const ZrRotation ZrRotation::DEGREE_E_MINUS_8 = ZrRotation::fromDegree(1e-8);
const ZrRotation ZrRotation::DEGREE_E_MINUS_9 = ZrRotation::fromDegree(1e-9);
// The argument is the percentage divided by 100, so 50 percent passes 0.5. It is a slope and not a
// share of a right angle: 100 percent corresponds to 45 degrees.
const ZrRotation ZrRotation::SLOPE_0_PERCENT = ZrRotation::fromSlope(0);
const ZrRotation ZrRotation::SLOPE_50_PERCENT = ZrRotation::fromSlope(0.5);
const ZrRotation ZrRotation::SLOPE_100_PERCENT = ZrRotation::fromSlope(1);

// Quaternions: DIRECTION_Z reads the vector axes above.
#include "ZrQuaternion.h"

// The scalar part comes last in the argument list, which is why the identity has its 1 in the
// fourth place.
const ZrQuaternion ZrQuaternion::IDENTITY(0, 0, 0, 1);
// Has zero length, so it represents no rotation and cannot be normalised; use IDENTITY for "no
// rotation".
const ZrQuaternion ZrQuaternion::ZERO(0, 0, 0, 0);
const ZrQuaternion ZrQuaternion::DIRECTION_Z =
    ZrQuaternion::fromAxis(ZrVector3d::UNIT_X, ZrVector3d::UNIT_Y, ZrVector3d::UNIT_Z);

// Transforms.
#include "ZrTransform.h"

namespace {
// Its value comes entirely from the default constructor of ZrTransform, so a change to that
// constructor also changes IDENTITY.
const ZrTransform identityTransform;
} // namespace

// The member is a reference, so the object it names has to be defined first. Both stay in this
// order, and the object lives until static destruction.
const ZrTransform &ZrTransform::IDENTITY = identityTransform;

// Intersection codes.
#include "ZrIntersectionType.h"

const ZrIntersectionType ZrIntersectionType::NO_INTERSECTION(0u);
// 5 is binary 0101 and 10 is binary 1010, so the codes for A and B share no bit. Keep them
// disjoint, or a combined code could no longer tell which object it concerns.
const ZrIntersectionType ZrIntersectionType::UNBOUNDED_OBJ_A(5u);
const ZrIntersectionType ZrIntersectionType::UNBOUNDED_OBJ_B(10u);

// Bounds.
#include "ZrBounds.h"

// No arguments are given, so what counts as empty is decided by the default constructor of the
// class; the same goes for ZrRectangle::EMPTY below.
const ZrBounds ZrBounds::EMPTY;

// Rectangles.
#include "ZrRectangle.h"

const ZrRectangle ZrRectangle::EMPTY;
