#pragma once

#include <utility>

// Holds one interface pointer and owns one reference to it.
template <class T>
class ZrSmartPtr
{
public:
    ZrSmartPtr() = default;
    // Adds a reference: a factory hands out a new object as ZrSmartPtr<I>(new Impl).
    explicit ZrSmartPtr(T *pointer)
        : m_pointer(pointer)
    {
        if (m_pointer)
            m_pointer->addRef();
    }
    ZrSmartPtr(const ZrSmartPtr &other)
        : ZrSmartPtr(other.m_pointer)
    {
    }
    ZrSmartPtr(ZrSmartPtr &&other) noexcept
        : m_pointer(std::exchange(other.m_pointer, nullptr))
    {
    }
    ~ZrSmartPtr() { reset(); }

    ZrSmartPtr &operator=(ZrSmartPtr other) noexcept
    {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }

    // Takes over a reference the caller already holds, such as one from queryX.
    static ZrSmartPtr adopt(T *pointer)
    {
        ZrSmartPtr result;
        result.m_pointer = pointer;
        return result;
    }

    void reset()
    {
        if (T *pointer = std::exchange(m_pointer, nullptr))
            pointer->release();
    }

    T *get() const { return m_pointer; }
    T *operator->() const { return m_pointer; }
    T &operator*() const { return *m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

private:
    T *m_pointer = nullptr;
};
