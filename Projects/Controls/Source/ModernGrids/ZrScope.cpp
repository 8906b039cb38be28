/*
 * Runs a stored callable at destruction, or earlier through detach.
 */
#include "ZrScope.h"

namespace {

void nothing()
{
}

} // namespace

ZrScope::ZrScope(std::function<void()> release)
    : m_release(std::move(release))
{
}

ZrScope::ZrScope(const ZrScope &other) = default;

ZrScope &ZrScope::operator=(const ZrScope &other)
{
    m_release = other.m_release;
    return *this;
}

ZrScope::~ZrScope()
{
    if (m_release)
        m_release();
}

void ZrScope::detach()
{
    m_release();
    // A callable that does nothing, unlike an empty one, lets detach be called again without
    // throwing.
    m_release = nothing;
}

void ZrScope::reset()
{
    m_release = nothing;
}
