/*
 * Holds a 2D transform in double precision as nine row-major elements plus one flag word that
 * remembers how complex the matrix is. The predicates ask getType for a number from 0 to 5, where
 * a larger number means a more general matrix, and the shared algorithms use the same number to
 * pick the shortest arithmetic. The flag word carries two such numbers: the last known type and
 * the highest type that later edits may have touched. Code that writes the elements directly must
 * also update that word, or the next query works from a stale type.
 */
#pragma once

#include "ZrUtilitiesExport.h"

#include <cstdint>
#include <vector>

class QLine;
class QLineF;
class QPoint;
class QPointF;
class QString;
class ZrDimension;
class ZrLine3d;
class ZrPoint2d;
class ZrPoint3d;
class ZrRectangle;
class ZrRotation;
class ZrScale;
// An incomplete type is enough to declare toTransformF, which returns this by value. A caller of
// that method needs the full definition, and the same holds for QString and toString.
class ZrTransformF;
class ZrVector2d;
class ZrVector3d;
struct ZrTransformAlgorithms;

// A 3x3 matrix mapping row vectors (x' = m11 x + m21 y + m31) with a lazily cached
// classification that lets simple transforms take short paths.
class ZRUTILITIES_EXPORT ZrTransform
{
public:
    enum Memory { Uninitialized };

    ZrTransform() = default;
    ZrTransform(double m11, double m12, double m13, double m21, double m22, double m23, double m31, double m32,
                double m33);
    // Scales first, then rotates, then moves.
    ZrTransform(const ZrPoint3d &position, const ZrScale &scale, const ZrRotation &rotation);
    // The tag does not leave the elements unset: the default member initializers still run, so the
    // result is the identity, just as with the default constructor.
    explicit ZrTransform(Memory) {}

    static const ZrTransform &IDENTITY;

    static ZrTransform Scaling(double sx, double sy);
    // Only x and y can have an effect, because the bottom row holds just m31 and m32 as offsets
    // and there is no slot for z.
    static ZrTransform Translating(const ZrPoint3d &position);

    ZrTransform &setIdentity();
    // The accessors read the array directly and leave the type untouched, so they return the exact
    // stored value even where the classification treats a tiny element as zero.
    double get11() const { return m_m[0]; }
    double get12() const { return m_m[1]; }
    double get13() const { return m_m[2]; }
    double get21() const { return m_m[3]; }
    double get22() const { return m_m[4]; }
    double get23() const { return m_m[5]; }
    double get31() const { return m_m[6]; }
    double get32() const { return m_m[7]; }
    double get33() const { return m_m[8]; }
    double getDeterminant() const;
    ZrTransform adjoint() const;
    ZrTransform inverted(bool *invertible = nullptr) const;
    bool isInvertible() const;
    bool isIdentity() const { return getType() == 0; }
    // These tests are nested, not independent: each one asks whether the type is above a
    // threshold. A pure scale has type 2, so isTranslating is also true for it even with m31 = m32
    // = 0. Use getTransformFlags where the separate parts matter.
    bool isTranslating() const { return getType() > 0; }
    bool isScaling() const { return getType() > 1; }
    bool isRotating() const { return getType() > 2; }
    bool isShearing() const { return getType() > 3; }
    bool isProjecting() const { return getType() > 4; }
    bool isAffine() const { return getType() < 5; }
    void getTransformFlags(bool &projecting, bool &shearing, bool &rotating, bool &scaling, bool &scalingUniformly,
                           bool &translating) const;
    // The arguments are permissions, not a description of the transform: each one says whether the
    // object can take that kind of change.
    bool isObjectTransformable(bool project, bool shear, bool rotate, bool scale, bool uniformScale,
                               bool translate) const;
    // Bits: 0x01 translate, 0x02 scale, 0x04 rotate, 0x08 shear, 0x10 project.
    bool isObjectTransformable(unsigned int flags) const;
    void calcScaleAndRotation(ZrScale &scale, ZrRotation &rotation) const;

    ZrTransform &translate(double dx, double dy);
    ZrTransform &translate(const QPoint &p);
    ZrTransform &translate(const QPointF &p);
    ZrTransform &translate(const ZrPoint2d &p);
    ZrTransform &translate(const ZrPoint3d &p);
    ZrTransform &translate(const ZrVector2d &v);
    ZrTransform &translate(const ZrVector3d &v);
    ZrTransform &scale(double sx, double sy);
    ZrTransform &scale(const ZrScale &s);
    ZrTransform &rotateRadians(double radian);
    ZrTransform &rotate(const ZrRotation &rotation);
    ZrTransform &rotateDegrees(double degree);
    ZrTransform rotated(const ZrRotation &rotation) const;

    ZrTransform &operator*=(const ZrTransform &o);
    ZrTransform operator*(const ZrTransform &o) const;
    ZrTransform &operator*=(double k);
    ZrTransform &operator/=(double k);
    ZrTransform &operator+=(double k);
    ZrTransform &operator-=(double k);
    ZrTransform operator*(double k) const;
    ZrTransform operator/(double k) const;
    ZrTransform operator+(double k) const;
    ZrTransform operator-(double k) const;
    bool operator==(const ZrTransform &o) const;
    // Defined through operator== so that the two can't drift apart when the comparison rules
    // change.
    bool operator!=(const ZrTransform &o) const { return !(*this == o); }

    void mapPoint(double x, double y, double &ox, double &oy) const;
    void mapPoint(double x, double y, QPointF &out) const;
    void mapPoint(double x, double y, ZrPoint3d &out) const;
    void mapPoint(const QPointF &p, double &ox, double &oy) const;
    void mapPoint(const QPointF &p, QPointF &out) const;
    void mapPoint(const QPointF &p, ZrPoint3d &out) const;
    void mapPoint(const ZrPoint2d &p, ZrPoint2d &out) const;
    void mapPoint(const ZrPoint3d &p, double &ox, double &oy) const;
    void mapPoint(const ZrPoint3d &p, ZrPoint3d &out) const;
    void mapPoint(const ZrPoint3d &p, QPointF &out) const;
    // Truncated toward zero, saturating at the int range; NaN gives 0.
    void mapPoint(const QPoint &p, int &ox, int &oy) const;
    void mapPoint(const QPoint &p, QPoint &out) const;
    void mapPointsInplace(std::vector<ZrPoint3d> &points) const;
    void mapPointsInplace(ZrPoint3d *points, unsigned int count) const;
    void mapVector(const ZrVector3d &v, ZrVector3d &out) const;
    void mapLine(const QLine &line, ZrPoint3d &p1, ZrPoint3d &p2) const;
    void mapLine(const QLineF &line, ZrPoint3d &p1, ZrPoint3d &p2) const;
    void mapLine(const ZrPoint2d &a, const ZrPoint2d &b, ZrPoint2d &outA, ZrPoint2d &outB) const;
    void mapLine(const ZrPoint3d &a, const ZrPoint3d &b, ZrPoint3d &outA, ZrPoint3d &outB) const;
    void mapLine(const QLine &line, ZrLine3d &out) const;
    void mapLine(const QLineF &line, ZrLine3d &out) const;
    void mapLine(const ZrLine3d &line, ZrLine3d &out) const;
    void mapLineAndRoundToClosest(const ZrLine3d &line, ZrLine3d &out) const;
    void mapLineAndRoundToClosest(const ZrPoint2d &a, const ZrPoint2d &b, ZrPoint2d &outA, ZrPoint2d &outB) const;
    void mapLineAndRoundToClosest(const ZrPoint3d &a, const ZrPoint3d &b, ZrPoint3d &outA, ZrPoint3d &outB) const;
    // Corners (x, y), (x, y + h), (x + w, y + h), (x + w, y).
    void mapRect(double x, double y, double width, double height, double &x1, double &y1, double &x2, double &y2,
                 double &x3, double &y3, double &x4, double &y4) const;
    void mapRect(const ZrPoint3d &position, const ZrDimension &size, ZrPoint3d &p1, ZrPoint3d &p2, ZrPoint3d &p3,
                 ZrPoint3d &p4) const;
    void mapRect(const ZrRectangle &rectangle, ZrPoint3d &p1, ZrPoint3d &p2, ZrPoint3d &p3, ZrPoint3d &p4) const;
    void mapRadius(double radius, double &rx, double &ry) const;
    void mapFontSize(double size, double &out) const;
    void mapRotation(const ZrRotation &in, ZrRotation &out) const;
    void mapRotations(const ZrRotation &in1, const ZrRotation &in2, ZrRotation &out1, ZrRotation &out2) const;

    ZrTransformF toTransformF() const;
    QString toString() const;

    // Times the line-mapping routines against their plain twins; prints to the debug output.
    static void Test();

private:
    // The shared templates read and write m_m and call the private type accessors directly, so
    // renaming these members or changing the element order also means changing the templates.
    friend struct ZrTransformAlgorithms;

    int getType() const;
    void map(double x, double y, double &ox, double &oy) const;
    // Five bits are more than the values 0 to 5 need. The mask keeps the dirty type in the
    // neighbouring bits out of the result.
    int cachedType() const { return int(m_flags & 0x1Fu); }
    int dirtyType() const { return int((m_flags >> 5) & 0x1Fu); }
    // Replaces the whole word, so both numbers must be passed even when one stays the same. Type 2
    // with dirty type 5 is stored as 2 + 5 * 32 = 162, and reads back as 162 & 31 = 2 and 162 >> 5
    // = 5. It is const because classifying is a hidden update: a query on a const transform may
    // write m_flags, which matters when threads share one object.
    void setTypes(int type, int dirty) const { m_flags = uint32_t(type) | (uint32_t(dirty) << 5); }
    void mapLineByType(const double *in, double *out, bool round) const;
    // x and y written; a ZrPoint3d keeps its z.
    void mapLinePoints(const ZrPoint2d &a, const ZrPoint2d &b, ZrPoint2d &outA, ZrPoint2d &outB, bool round) const;

    // The identity pattern belongs with m_flags = 0, which means type identity and nothing dirty.
    // Change one default without the other and a new transform would be mapped by the wrong rule.
    double m_m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Bits 0-4 the cached type, bits 5-9 the dirty type.
    mutable uint32_t m_flags = 0;
};
