#pragma once

#include "IbppClientLibrary.h"

#include <atomic>

namespace IBPP {

// Reference count of the layer's objects; the last Release deletes the object.
template <class Interface>
class RefCounted : public Interface
{
public:
    RefCounted() { ClientLibrary::objectCreated(); }
    ~RefCounted() override { ClientLibrary::objectDestroyed(); }
    RefCounted(const RefCounted &) = delete;
    RefCounted &operator=(const RefCounted &) = delete;

    void AddRef() override { m_references.fetch_add(1, std::memory_order_relaxed); }
    void Release() override
    {
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    std::atomic<int> m_references{0};
};

} // namespace IBPP
