/*
 * Holds a 3x3 float matrix together with a cached classification of how general that matrix is.
 * The yes/no queries from isIdentity() to isAffine() compare the single number from getType() with
 * a threshold, so they depend on the kinds being ordered from simple to general. The modifiers
 * return a reference to a transform so that calls can be chained, while the map functions are
 * const and deliver results through reference parameters or, for the Inplace forms, in the
 * caller's own points. The classification lives in mutable fields, which lets const members update
 * it.
 */
#pragma once

#include "ZrUtilitiesExport.h"

#include <cstdint>
#include <vector>

// Forward declarations are enough here because these types appear only as references, pointers,
// return types or vector elements in declarations. A caller that uses such a function needs the
// full header of the type, for example ZrTransform for toTransform().
class QString;
class ZrPoint2F;
class ZrPoint3F;
class ZrRectangle2F;
class ZrRotationF;
class ZrScale2F;
class ZrScale3F;
class ZrTransform;
class ZrVector2F;
class ZrVector3F;
struct ZrTransformAlgorithms;

// The float twin of ZrTransform.
class ZRUTILITIES_EXPORT ZrTransformF
{
public:
    enum Memory { Uninitialized };

    ZrTransformF() = default;
    ZrTransformF(float m11, float m12, float m13, float m21, float m22, float m23, float m31, float m32, float m33);
    ZrTransformF(const ZrPoint2F &position, const ZrScale2F &scale, const ZrRotationF &rotation);
    ZrTransformF(const ZrPoint3F &position, const ZrScale3F &scale, const ZrRotationF &rotation);
    // The body is empty, but the default member initialisers below still run, so an object built
    // with this tag starts as the identity matrix with both type fields 0.
    explicit ZrTransformF(Memory) {}

    static ZrTransformF IDENTITY() { return ZrTransformF(); }
    static ZrTransformF Scaling(float sx, float sy);
    static ZrTransformF Scaling(const ZrScale2F &s);
    static ZrTransformF Scaling(const ZrScale3F &s);
    static ZrTransformF Translating(const ZrPoint2F &p);
    static ZrTransformF Translating(const ZrPoint3F &p);
    static ZrTransformF Translating(const ZrVector2F &v);
    static ZrTransformF Translating(const ZrVector3F &v);

    ZrTransformF &setIdentity();
    // Elements are named by row and column counted from 1 and stored row after row, so getRC()
    // reads m_m[3 * (R - 1) + (C - 1)]. For get23() that is 3 * 1 + 2 = 5.
    float get11() const { return m_m[0]; }
    float get12() const { return m_m[1]; }
    float get13() const { return m_m[2]; }
    float get21() const { return m_m[3]; }
    float get22() const { return m_m[4]; }
    float get23() const { return m_m[5]; }
    float get31() const { return m_m[6]; }
    float get32() const { return m_m[7]; }
    float get33() const { return m_m[8]; }
    float getDeterminant() const;
    ZrTransformF adjoint() const;
    ZrTransformF inverted(bool *invertible = nullptr) const;
    bool isInvertible() const;
    bool isIdentity() const { return getType() == 0; }
    // The thresholds are cumulative: each query means "at least this general", not "contains
    // exactly this". With a type of 3, isTranslating(), isScaling() and isRotating() are all true
    // and isShearing() is false, even if the matrix has no translation.
    bool isTranslating() const { return getType() > 0; }
    bool isScaling() const { return getType() > 1; }
    bool isRotating() const { return getType() > 2; }
    bool isShearing() const { return getType() > 3; }
    bool isProjecting() const { return getType() > 4; }
    // The exact complement of isProjecting(), since the type is an integer: below 5 here, above 4
    // there. Change both limits together if a kind is added.
    bool isAffine() const { return getType() < 5; }
    void getTransformFlags(bool &projecting, bool &shearing, bool &rotating, bool &scaling, bool &scalingUniformly,
                           bool &translating) const;
    bool isObjectTransformable(bool project, bool shear, bool rotate, bool scale, bool uniformScale,
                               bool translate) const;
    bool isObjectTransformable(unsigned int flags) const;
    void calcScaleAndRotation(ZrScale2F &scale, ZrRotationF &rotation) const;

    ZrTransformF &translate(float dx, float dy);
    ZrTransformF &translate(const ZrPoint2F &p);
    ZrTransformF &translate(const ZrPoint3F &p);
    ZrTransformF &translate(const ZrVector2F &v);
    ZrTransformF &translate(const ZrVector3F &v);
    ZrTransformF &scale(float sx, float sy);
    ZrTransformF &scale(const ZrScale2F &s);
    ZrTransformF &scale(const ZrScale3F &s);
    ZrTransformF &rotateRadians(float radian);
    ZrTransformF &rotate(const ZrRotationF &rotation);
    ZrTransformF &rotateDegrees(float degree);
    ZrTransformF rotated(const ZrRotationF &rotation) const;

    ZrTransformF &operator*=(const ZrTransformF &o);
    ZrTransformF operator*(const ZrTransformF &o) const;
    ZrTransformF &operator*=(float k);
    ZrTransformF &operator/=(float k);
    ZrTransformF &operator+=(float k);
    ZrTransformF &operator-=(float k);
    ZrTransformF operator*(float k) const;
    ZrTransformF operator/(float k) const;
    ZrTransformF operator+(float k) const;
    ZrTransformF operator-(float k) const;
    bool operator==(const ZrTransformF &o) const;
    bool operator!=(const ZrTransformF &o) const { return !(*this == o); }

    void mapPoint(float x, float y, float &ox, float &oy) const;
    void mapPoint(float x, float y, ZrPoint2F &out) const;
    void mapPoint(float x, float y, ZrPoint3F &out) const;
    void mapPoint(const ZrPoint2F &p, float &ox, float &oy) const;
    void mapPoint(const ZrPoint2F &p, ZrPoint2F &out) const;
    void mapPoint(const ZrPoint3F &p, float &ox, float &oy) const;
    // Copies the input's z as well.
    void mapPoint(const ZrPoint3F &p, ZrPoint3F &out) const;
    void mapPointsInplace(std::vector<ZrPoint2F> &points) const;
    // The caller keeps ownership of the array, which must hold at least count points because each
    // one is overwritten with its mapped value.
    void mapPointsInplace(ZrPoint2F *points, unsigned int count) const;
    void mapPointsInplace(std::vector<ZrPoint3F> &points) const;
    void mapPointsInplace(ZrPoint3F *points, unsigned int count) const;
    // ZrVector2F::transform() passes one object as both v and out, and ZrVector3F::transform()
    // does the same with the overload below. An implementation therefore has to read the input
    // components it needs before it writes the first output.
    void mapVector(const ZrVector2F &v, ZrVector2F &out) const;
    void mapVector(const ZrVector3F &v, ZrVector3F &out) const;
    void mapLine(const ZrPoint2F &a, const ZrPoint2F &b, ZrPoint2F &outA, ZrPoint2F &outB) const;
    void mapLine(const ZrPoint3F &a, const ZrPoint3F &b, ZrPoint3F &outA, ZrPoint3F &outB) const;
    void mapRect(float x, float y, float width, float height, float &x1, float &y1, float &x2, float &y2, float &x3,
                 float &y3, float &x4, float &y4) const;
    // Corners (x, y), (x, y + h), (x + w, y + h), (x + w, y).
    void mapRect(const ZrRectangle2F &rectangle, ZrPoint2F &p1, ZrPoint2F &p2, ZrPoint2F &p3, ZrPoint2F &p4) const;
    void mapRadius(float radius, float &rx, float &ry) const;
    void mapFontSize(float size, float &out) const;
    void mapRotation(const ZrRotationF &in, ZrRotationF &out) const;
    void mapRotations(const ZrRotationF &in1, const ZrRotationF &in2, ZrRotationF &out1, ZrRotationF &out2) const;

    ZrTransform toTransform() const;
    QString toString() const;

private:
    friend struct ZrTransformAlgorithms;

    int getType() const;
    int cachedType() const { return m_type; }
    int dirtyType() const { return m_dirty; }
    // Const although it writes, which works because both fields are mutable. The two values are
    // set together so that they keep describing the same matrix.
    void setTypes(int type, int dirty) const { m_type = type, m_dirty = dirty; }

    // Ones at indices 0, 4 and 8 form the diagonal, so a default object is the identity. The
    // initial type 0 below is what isIdentity() tests for, so the matrix and the type defaults
    // must stay in step.
    float m_m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    mutable int32_t m_type = 0;
    mutable int32_t m_dirty = 0;
};
