/*
 * Implements the matrix arithmetic once, as templates that serve both the float and the double
 * transform. Nearly every operation first calls classify, which settles the type from the cached
 * and dirty numbers, and then switches on it to touch only the elements that type can use. Edits
 * write elements and then raise the dirty type, so the cost of reclassifying falls on the next
 * operation that needs it. The translate, scale and rotate edits put the new step before the
 * existing ones, whereas compose appends its right operand after them.
 */
#pragma once

#include "ZrMathUtilities.h"

#include <cmath>
#include <type_traits>
#include <utility>

// The rules ZrTransform and ZrTransformF share. Elements are m[0..8] = m11, m12, m13, m21, m22,
// m23, m31, m32, m33; points are row vectors.
struct ZrTransformAlgorithms
{
    // The numeric order carries meaning: compose takes the larger of two types, and classify
    // compares the dirty type with the cached one. A new kind must be placed so that each type
    // still covers the elements of the types below it.
    enum Type { TypeIdentity = 0, TypeTranslate = 1, TypeScale = 2, TypeRotate = 3, TypeShear = 4, TypeProject = 5 };
    enum { M11, M12, M13, M21, M22, M23, M31, M32, M33 };

    template<typename Tr>
    static int classify(const Tr &t)
    {
        const int dirty = t.dirtyType();
        // An edit of a lower kind than the cached type can't simplify the matrix, so the cached
        // answer stands: moving a rotated matrix leaves it rotated. An equal or higher dirty type
        // needs a new look. Scaling by 2 and then by 0.5 gives cached 2 and dirty 2, and the tests
        // below find m11 = 1 again and drop to translate or identity.
        if (dirty == 0 || dirty < t.cachedType())
            return t.cachedType();
        const auto *m = t.m_m;
        int type = TypeIdentity;
        // The tests run from the most general type down and skip those above the dirty type, since
        // no edit has touched those elements. The comparisons are fuzzy, so rounding noise does
        // not push a matrix into a slower path.
        if (dirty >= TypeProject && (!null(m[M13]) || !null(m[M23]) || !null(m[M33] - 1)))
            type = TypeProject;
        else if (dirty >= TypeRotate && (!null(m[M12]) || !null(m[M21])))
            type = null(m[M11] * m[M12] + m[M21] * m[M22]) ? TypeRotate : TypeShear;
        else if (dirty >= TypeScale && (!null(m[M11] - 1) || !null(m[M22] - 1)))
            type = TypeScale;
        else if (!null(m[M31]) || !null(m[M32]))
            type = TypeTranslate;
        t.setTypes(type, 0);
        return type;
    }

    template<typename T>
    static bool null(T v)
    {
        return ZrMathUtilities::fuzzyIsNull(v);
    }

    template<typename Tr>
    static void raiseDirty(Tr &t, int type)
    {
        // The dirty type only rises here, so a move after a rotation does not hide that the
        // rotation is still unclassified. Only classify resets it to 0.
        if (t.dirtyType() < type)
            t.setTypes(t.cachedType(), type);
    }

    // a *= b: a first, then b.
    template<typename Tr>
    static void compose(Tr &a, const Tr &b)
    {
        const int ta = classify(a);
        const int tb = classify(b);
        if (tb == TypeIdentity)
            return;
        if (ta == TypeIdentity) {
            // Copies the flag word along with the elements, so the type found for b is not lost.
            a = b;
            return;
        }
        using T = typename std::remove_reference<decltype(a.m_m[0])>::type;
        T *m = a.m_m;
        const T *n = b.m_m;
        // The product needs no more elements than the more general operand, so the larger type
        // selects a formula that covers both.
        const int type = ta > tb ? ta : tb;
        switch (type) {
        case TypeTranslate:
            m[M31] += n[M31];
            m[M32] += n[M32];
            break;
        case TypeScale:
            m[M11] = m[M11] * n[M11];
            m[M22] = m[M22] * n[M22];
            m[M31] = m[M31] * n[M11] + n[M31];
            m[M32] = m[M32] * n[M22] + n[M32];
            break;
        case TypeRotate:
        case TypeShear: {
            // Each old element feeds more than one result, so all six are computed before the
            // first is stored.
            const T m11 = m[M11] * n[M11] + m[M12] * n[M21];
            const T m12 = m[M11] * n[M12] + m[M12] * n[M22];
            const T m21 = m[M21] * n[M11] + m[M22] * n[M21];
            const T m22 = m[M21] * n[M12] + m[M22] * n[M22];
            const T m31 = m[M31] * n[M11] + m[M32] * n[M21] + n[M31];
            const T m32 = m[M31] * n[M12] + m[M32] * n[M22] + n[M32];
            m[M11] = m11, m[M12] = m12, m[M21] = m21, m[M22] = m22, m[M31] = m31, m[M32] = m32;
            break;
        }
        default: {
            T r[9];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    r[i * 3 + j] = m[i * 3] * n[j] + m[i * 3 + 1] * n[3 + j] + m[i * 3 + 2] * n[6 + j];
            for (int i = 0; i < 9; ++i)
                m[i] = r[i];
        }
        }
        // The larger operand type is only a starting point, because two steps can cancel out:
        // turning by 30 and then by -30 degrees leaves no rotation. A dirty type equal to the
        // cached one makes the next classify test again from that type downward.
        a.setTypes(type, type);
    }

    template<typename Tr, typename T>
    static void translate(Tr &t, T dx, T dy)
    {
        // A value that differs from itself is NaN. Ignoring it keeps one bad offset from spoiling
        // the matrix for good.
        if ((dx == 0 && dy == 0) || dx != dx || dy != dy)
            return;
        T *m = t.m_m;
        switch (classify(t)) {
        case TypeIdentity:
            m[M31] = dx;
            m[M32] = dy;
            break;
        case TypeTranslate:
            m[M31] += dx;
            m[M32] += dy;
            break;
        case TypeScale:
            // The move happens before the existing scale, so the offset is scaled too. With m11 =
            // 2 and dx = 3, m31 grows by 6, and x = 1 maps to 1 * 2 + 6 = 8, the same as (1 + 3) *
            // 2.
            m[M31] += dx * m[M11];
            m[M32] += dy * m[M22];
            break;
        case TypeProject:
            // With a projection the offset also shifts the divisor, so m33 changes before the
            // ordinary offset update that follows.
            m[M33] += dx * m[M13] + dy * m[M23];
            // fall through
        default:
            m[M31] += dx * m[M11] + dy * m[M21];
            m[M32] += dx * m[M12] + dy * m[M22];
        }
        raiseDirty(t, TypeTranslate);
    }

    template<typename Tr, typename T>
    static void scale(Tr &t, T sx, T sy)
    {
        if ((sx == 1 && sy == 1) || sx != sx || sy != sy)
            return;
        T *m = t.m_m;
        switch (classify(t)) {
        case TypeIdentity:
        case TypeTranslate:
            // The 2x2 part counts as identity here, so the factors can be stored instead of
            // multiplied. The offset stays as it is because scaling comes before it: after a move
            // by 10, scaling by 2 maps x = 1 to 12.
            m[M11] = sx;
            m[M22] = sy;
            break;
        case TypeProject:
            // Scaling first multiplies the whole first row by sx and the second row by sy. The
            // cases fall through so that each type adds its own elements to those of the simpler
            // ones.
            m[M13] *= sx;
            m[M23] *= sy;
            // fall through
        case TypeRotate:
        case TypeShear:
            m[M12] *= sx;
            m[M21] *= sy;
            // fall through
        default:
            m[M11] *= sx;
            m[M22] *= sy;
        }
        raiseDirty(t, TypeScale);
    }

    template<typename Tr, typename T>
    static void rotate(Tr &t, T a)
    {
        if (a != a)
            return;
        // The angle is in radians. On an identity matrix a quarter turn gives s = 1 and c = 0, so
        // (1, 0) maps to (0, 1): positive angles turn +x toward +y.
        const T s = ZrMathUtilities::sin(a);
        const T c = ZrMathUtilities::cos(a);
        T *m = t.m_m;
        switch (classify(t)) {
        case TypeIdentity:
        case TypeTranslate:
            m[M11] = c;
            m[M12] = s;
            m[M21] = -s;
            m[M22] = c;
            break;
        case TypeScale: {
            // Both factors are saved first, since m11 and m22 are overwritten while m12 and m21
            // still need the old values.
            const T m11 = m[M11], m22 = m[M22];
            m[M11] = c * m11;
            m[M12] = s * m22;
            m[M21] = -s * m11;
            m[M22] = c * m22;
            break;
        }
        case TypeProject: {
            // The first two entries of the third column turn like the other columns; m33 and the
            // offsets are not affected by a rotation that comes first.
            const T m13 = m[M13], m23 = m[M23];
            m[M13] = c * m13 + s * m23;
            m[M23] = c * m23 - s * m13;
        }
            // fall through
        default: {
            const T m11 = m[M11], m12 = m[M12], m21 = m[M21], m22 = m[M22];
            m[M11] = c * m11 + s * m21;
            m[M12] = c * m12 + s * m22;
            m[M21] = c * m21 - s * m11;
            m[M22] = c * m22 - s * m12;
        }
        }
        raiseDirty(t, TypeRotate);
    }

    template<typename Tr, typename T>
    static void map(const Tr &t, T x, T y, T &ox, T &oy)
    {
        // The coordinates arrive by value, so the outputs may be the very variables the input came
        // from. The in-place mapping relies on this.
        const T *m = t.m_m;
        switch (classify(t)) {
        case TypeIdentity:
            ox = x;
            oy = y;
            break;
        case TypeTranslate:
            ox = x + m[M31];
            oy = y + m[M32];
            break;
        case TypeScale:
            ox = x * m[M11] + m[M31];
            oy = y * m[M22] + m[M32];
            break;
        case TypeRotate:
        case TypeShear:
            ox = x * m[M11] + y * m[M21] + m[M31];
            oy = x * m[M12] + y * m[M22] + m[M32];
            break;
        default: {
            const T px = x * m[M11] + y * m[M21] + m[M31];
            const T py = x * m[M12] + y * m[M22] + m[M32];
            // The third column gives the divisor. With m13 = 1 and the rest as in the identity,
            // the point (1, 0) has divisor 2 and maps to x = 0.5.
            const T r = 1 / (x * m[M13] + y * m[M23] + m[M33]);
            ox = px * r;
            oy = py * r;
        }
        }
    }

    // The return type is the element type stripped of reference and const, so float transforms
    // compute in float and double ones in double.
    template<typename Tr>
    static typename std::remove_const<typename std::remove_reference<decltype(std::declval<Tr>().m_m[0])>::type>::type
    determinant(const Tr &t)
    {
        const auto *m = t.m_m;
        // Expands along the first column and uses all nine elements whatever the type, so no
        // classification is needed.
        return m[M11] * (m[M22] * m[M33] - m[M23] * m[M32]) - m[M21] * (m[M12] * m[M33] - m[M13] * m[M32]) +
               m[M31] * (m[M12] * m[M23] - m[M13] * m[M22]);
    }

    template<typename Tr>
    static Tr adjoint(const Tr &t)
    {
        const auto *m = t.m_m;
        // These are the cofactors already transposed, so the matrix times this result equals the
        // determinant times the identity. Dividing by the determinant then gives the inverse.
        return Tr(m[M22] * m[M33] - m[M23] * m[M32], m[M13] * m[M32] - m[M12] * m[M33], m[M12] * m[M23] - m[M13] * m[M22],
                  m[M23] * m[M31] - m[M21] * m[M33], m[M11] * m[M33] - m[M13] * m[M31], m[M13] * m[M21] - m[M11] * m[M23],
                  m[M21] * m[M32] - m[M22] * m[M31], m[M12] * m[M31] - m[M11] * m[M32], m[M11] * m[M22] - m[M12] * m[M21]);
    }

    // A fuzzy-null determinant is singular for every type, as isInvertible says.
    template<typename Tr>
    static Tr inverted(const Tr &t, bool *invertible)
    {
        // Starts as the identity, so each case below writes only the elements in which its inverse
        // differs from it.
        Tr r;
        bool ok = true;
        const auto *m = t.m_m;
        auto *n = r.m_m;
        const int type = classify(t);
        switch (type) {
        case TypeIdentity:
            break;
        case TypeTranslate:
            n[M31] = -m[M31];
            n[M32] = -m[M32];
            break;
        case TypeScale:
            if (null(m[M11]) || null(m[M22])) {
                ok = false;
                break;
            }
            n[M11] = 1 / m[M11];
            n[M22] = 1 / m[M22];
            // Uses the new reciprocal to undo the offset. With m11 = 2 and m31 = 6 this gives n11
            // = 0.5 and n31 = -3, which takes 8 back to 8 * 0.5 - 3 = 1.
            n[M31] = -m[M31] * n[M11];
            n[M32] = -m[M32] * n[M22];
            break;
        case TypeRotate:
        case TypeShear: {
            const auto d = m[M11] * m[M22] - m[M12] * m[M21];
            if (null(d)) {
                ok = false;
                break;
            }
            const auto s = 1 / d;
            n[M11] = m[M22] * s;
            n[M12] = -m[M12] * s;
            n[M21] = -m[M21] * s;
            n[M22] = m[M11] * s;
            n[M31] = (m[M32] * m[M21] - m[M22] * m[M31]) * s;
            n[M32] = (m[M31] * m[M12] - m[M32] * m[M11]) * s;
            break;
        }
        default: {
            const auto det = determinant(t);
            if (null(det)) {
                ok = false;
                break;
            }
            r = adjoint(t);
            r /= det;
        }
        }
        if (invertible)
            *invertible = ok;
        // Failure yields the identity, which is also a valid inverse, so only the invertible
        // output tells the two apart.
        if (!ok)
            return Tr();
        // The elements were written behind the back of the flags, which still say identity.
        // Without this the inverse would map points unchanged. An inverse needs the same set of
        // elements as its source, so the source's types are reused.
        if (type != TypeIdentity)
            r.setTypes(t.cachedType(), t.dirtyType());
        return r;
    }

    // In-place scalar change of all nine elements; the transform is classified again from
    // scratch, since m33 may have changed.
    template<typename Tr, typename T, typename F>
    static void changeAll(Tr &t, T k, T neutral, F op)
    {
        if (k == neutral)
            return;
        // Since m33 changes as well, multiplying does not enlarge what is mapped. The identity
        // times 2 becomes projective, and x = 3 gives 6 / 2 = 3 again.
        for (auto &v : t.m_m)
            v = op(v, k);
        t.setTypes(t.cachedType(), TypeProject);
    }

    // The nine-value constructor of the changed elements.
    template<typename Tr, typename T, typename F>
    static Tr changedAll(const Tr &t, T k, T neutral, F op)
    {
        // Returning the copy keeps the type already found, while building from nine values starts
        // an unclassified transform.
        if (k == neutral)
            return t;
        const auto *m = t.m_m;
        return Tr(op(m[0], k), op(m[1], k), op(m[2], k), op(m[3], k), op(m[4], k), op(m[5], k), op(m[6], k),
                  op(m[7], k), op(m[8], k));
    }

    template<typename Tr>
    static bool equal(const Tr &a, const Tr &b)
    {
        // The types are compared with fuzzy tests, the elements exactly. Only elements that matter
        // for the type are looked at, so two transforms that both classify as identity are equal
        // even if their rounding noise differs.
        const int type = classify(a);
        if (type != classify(b))
            return false;
        const auto *m = a.m_m;
        const auto *n = b.m_m;
        switch (type) {
        case TypeProject:
            if (m[M13] != n[M13] || m[M23] != n[M23] || m[M33] != n[M33])
                return false;
            // fall through
        case TypeRotate:
        case TypeShear:
            if (m[M12] != n[M12] || m[M21] != n[M21])
                return false;
            // fall through
        case TypeScale:
            if (m[M11] != n[M11] || m[M22] != n[M22])
                return false;
            // fall through
        case TypeTranslate:
            return m[M31] == n[M31] && m[M32] == n[M32];
        default:
            return true;
        }
    }
};
