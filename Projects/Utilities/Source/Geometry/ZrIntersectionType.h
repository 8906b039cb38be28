/*
 * Packs the outcome of an intersection test into one byte that can be combined, masked and
 * queried. The low four bits hold unbounded findings and the high four bounded ones; within each
 * half the lower pair means contact and the upper pair a true intersection. The queries are fixed
 * masks over that layout, so moving a bit means changing the masks, the swap and the text table
 * together. Codes from several tests can be merged with the or operators, after which one value
 * may hold bounded and unbounded findings at once.
 */
#pragma once

#include "ZrUtilitiesExport.h"

#include <cstdint>

class QString;

// How object A (the receiver) and object B (the argument) meet: one bit per finding, the A bits
// even, each B bit directly above its A partner.
class ZRUTILITIES_EXPORT ZrIntersectionType
{
public:
    static const ZrIntersectionType NO_INTERSECTION;
    static const ZrIntersectionType UNBOUNDED_OBJ_A;
    static const ZrIntersectionType UNBOUNDED_OBJ_B;

    ZrIntersectionType() = default;
    // Bits above the lowest eight are dropped: 0x1C0 is stored as 0xC0. The constructor is
    // implicit, so a plain mask can stand in for a type.
    ZrIntersectionType(unsigned int bits) : m_code(uint8_t(bits & 0xFFu)) {}

    ZrIntersectionType &operator=(unsigned int bits) { m_code = uint8_t(bits & 0xFFu); return *this; }
    bool operator==(const ZrIntersectionType &o) const { return m_code == o.m_code; }
    bool operator!=(const ZrIntersectionType &o) const { return m_code != o.m_code; }
    ZrIntersectionType operator&(const ZrIntersectionType &o) const { return ZrIntersectionType(m_code & o.m_code); }
    ZrIntersectionType operator|(const ZrIntersectionType &o) const { return ZrIntersectionType(m_code | o.m_code); }
    ZrIntersectionType operator&(unsigned int bits) const { return ZrIntersectionType(m_code & bits); }
    ZrIntersectionType operator|(unsigned int bits) const { return ZrIntersectionType(m_code | bits); }
    ZrIntersectionType &operator&=(const ZrIntersectionType &o) { return *this = *this & o; }
    ZrIntersectionType &operator|=(const ZrIntersectionType &o) { return *this = *this | o; }
    ZrIntersectionType &operator&=(unsigned int bits) { return *this = *this & bits; }
    ZrIntersectionType &operator|=(unsigned int bits) { return *this = *this | bits; }

    unsigned int getCode() const { return m_code; }
    // Adds to the bits already present, whereas assigning a number replaces them.
    void set(unsigned int bits) { *this |= bits; }
    void reset(unsigned int bits) { m_code = uint8_t(m_code & ~bits); }
    // An empty mask gives true here but false in testAnySet.
    bool testAllSet(unsigned int bits) const { return (m_code & bits & 0xFFu) == (bits & 0xFFu); }
    bool testAnySet(unsigned int bits) const { return (m_code & bits) != 0; }
    bool testNoneSet(unsigned int bits) const { return (m_code & bits) == 0; }
    // Needs the exact code, with no further bits set.
    bool testEquals(unsigned int bits) const { return m_code == (bits & 0xFFu); }
    bool matchesAny(const ZrIntersectionType &o) const { return testAnySet(o.m_code); }
    // Trades each A bit with the B bit above it by shifting one group down and the other up. 0x60
    // becomes 0x10 | 0x80 = 0x90: contact for B and intersection for A turn into contact for A and
    // intersection for B.
    void swapObjectAB() { m_code = uint8_t(((m_code >> 1) & 0x55u) | ((m_code & 0x55u) << 1)); }
    // Both objects agree on bounded and on unbounded findings.
    bool isValid() const;
    QString toString() const;

    // The masks below combine three choices: 0x55 for A or 0xAA for B, 0x33 for contact or 0xCC
    // for intersection, 0x0F for unbounded or 0xF0 for bounded. Bounded intersection of A is 0x55
    // & 0xCC & 0xF0 = 0x40. A mask with several bits asks for any one of them, not for all.
    bool getHasIntersectionOrContact() const { return testAnySet(0xFF); }
    bool getHasIntersectionOrContactObjectA() const { return testAnySet(0x55); }
    bool getHasIntersectionOrContactObjectB() const { return testAnySet(0xAA); }
    bool getHasIntersection() const { return testAnySet(0xCC); }
    bool getHasIntersectionObjectA() const { return testAnySet(0x44); }
    bool getHasIntersectionObjectB() const { return testAnySet(0x88); }
    bool getHasContact() const { return testAnySet(0x33); }
    bool getHasContactObjectA() const { return testAnySet(0x11); }
    bool getHasContactObjectB() const { return testAnySet(0x22); }
    bool getHasBoundedIntersectionOrContact() const { return testAnySet(0xF0); }
    bool getHasBoundedIntersectionOrContactObjectA() const { return testAnySet(0x50); }
    bool getHasBoundedIntersectionOrContactObjectB() const { return testAnySet(0xA0); }
    bool getHasBoundedIntersection() const { return testAnySet(0xC0); }
    bool getHasBoundedIntersectionObjectA() const { return testAnySet(0x40); }
    bool getHasBoundedIntersectionObjectB() const { return testAnySet(0x80); }
    bool getHasBoundedContact() const { return testAnySet(0x30); }
    bool getHasBoundedContactObjectA() const { return testAnySet(0x10); }
    bool getHasBoundedContactObjectB() const { return testAnySet(0x20); }
    bool getHasUnboundedIntersectionOrContact() const { return testAnySet(0x0F); }
    bool getHasUnboundedIntersectionOrContactObjectA() const { return testAnySet(0x05); }
    bool getHasUnboundedIntersectionOrContactObjectB() const { return testAnySet(0x0A); }
    bool getHasUnboundedIntersection() const { return testAnySet(0x0C); }
    bool getHasUnboundedIntersectionObjectA() const { return testAnySet(0x04); }
    bool getHasUnboundedIntersectionObjectB() const { return testAnySet(0x08); }
    bool getHasUnboundedContact() const { return testAnySet(0x03); }
    bool getHasUnboundedContactObjectA() const { return testAnySet(0x01); }
    bool getHasUnboundedContactObjectB() const { return testAnySet(0x02); }

    // These return a reduced copy instead of a yes or no; the bits keep their places, so the
    // result can be queried or merged like the full code.
    ZrIntersectionType getBoundedIntersectionOrContact() const { return *this & 0xF0u; }
    ZrIntersectionType getBoundedIntersectionOrContactObjectA() const { return *this & 0x50u; }
    ZrIntersectionType getBoundedIntersectionOrContactObjectB() const { return *this & 0xA0u; }
    ZrIntersectionType getUnboundedIntersectionOrContact() const { return *this & 0x0Fu; }
    ZrIntersectionType getUnboundedIntersectionOrContactObjectA() const { return *this & 0x05u; }
    ZrIntersectionType getUnboundedIntersectionOrContactObjectB() const { return *this & 0x0Au; }

private:
    // Zero means that nothing was found.
    uint8_t m_code = 0;
};
