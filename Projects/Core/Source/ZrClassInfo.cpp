/*
 * Creates objects through a replaceable function pointer that may be null, so a caller needs no
 * constructor of its own.
 */
#include "ZrClassInfo.h"

ZrClassInfo::ZrClassInfo(const char *, ZrClassFactory factory)
    : m_factory(factory)
{
}

ZrObject *ZrClassInfo::create() const
{
    return m_factory ? m_factory() : nullptr;
}

ZrClassFactory ZrClassInfo::constructor() const
{
    return m_factory;
}

void ZrClassInfo::setConstructor(ZrClassFactory factory)
{
    m_factory = factory;
}

ZrClassInfo::~ZrClassInfo() = default;
