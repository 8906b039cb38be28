#pragma once

#include "ZrCoreExport.h"

#include <cstdint>
#include <cstring>

// A 16-byte interface identifier laid out like a Windows GUID.
struct ZrID
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];

    bool operator==(const ZrID &other) const { return std::memcmp(this, &other, sizeof(ZrID)) == 0; }
    bool operator!=(const ZrID &other) const { return !(*this == other); }
};
static_assert(sizeof(ZrID) == 16, "ZrID must keep the GUID layout");

// {00000000-0000-0000-ABCD-000000000001}: the identifier every interface table lists.
inline constexpr ZrID ZrInterfaceId = {0, 0, 0, {0xAB, 0xCD, 0, 0, 0, 0, 0, 1}};

// One entry of an interface table: the identifier and the byte offset from the start of the
// object to the interface part that answers for it. A table ends with a null identifier.
struct ZrQueryXTable
{
    const ZrID *id;
    int32_t offset;
};

// Base of the reference-counted interfaces that are asked for each other by identifier.
class ZRCORE_EXPORT ZrInterface
{
public:
    // 0 and a new reference in *result, or 1 when the identifier is not served.
    virtual int queryX(const ZrID &id, void **result) = 0;
    virtual int addRef() = 0;
    virtual int release() = 0;
    virtual ~ZrInterface();
};

// Looks the identifier up in the object's table; on a match stores the interface pointer in
// *result with a reference added and returns 0, otherwise returns 1 and leaves *result alone.
ZRCORE_EXPORT int ZrQueryXImpl(void *object, const ZrQueryXTable *table, const ZrID &id,
                               void **result);

// The reference count of an implementation: starts at 0, the creator adds the first
// reference. Not atomic: an object is used from one thread at a time.
template <class Interface>
class ZrRefCountedInterface : public Interface
{
public:
    int addRef() override { return ++m_refCount; }

    int release() override
    {
        if (--m_refCount == 0) {
            // A release from inside the destructor must not destroy a second time.
            m_refCount = 1;
            delete this;
            return 0;
        }
        return m_refCount;
    }

protected:
    int32_t refCount() const { return m_refCount; }

private:
    int32_t m_refCount = 0;
};
