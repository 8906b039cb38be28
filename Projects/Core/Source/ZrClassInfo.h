#pragma once

#include "ZrCoreExport.h"

class ZrObject;

using ZrClassFactory = ZrObject *(*)();

// Descriptor of one class of the object model: holds the factory that creates a new instance.
// There is no registry: each participating class carries its own descriptor g_desc.
class ZRCORE_EXPORT ZrClassInfo
{
public:
    // The class name is accepted for readability at the definition and not kept.
    ZrClassInfo(const char *className, ZrClassFactory factory);

    // A new object from the factory, or null when no factory is set.
    virtual ZrObject *create() const;
    virtual ZrClassFactory constructor() const;
    // Replaces the factory; null removes it. Not synchronised with create().
    virtual void setConstructor(ZrClassFactory factory);
    virtual ~ZrClassInfo();

private:
    ZrClassFactory m_factory;
};

// A factory that creates a C with its default constructor.
template <class C>
ZrObject *ZrClassFactoryOf()
{
    return new C;
}

// Declares g_desc, desc() and createObject() in a class derived from ZrObject.
#define ZR_DECLARE_CLASSINFO(Class)                                                           \
public:                                                                                       \
    static ZrClassInfo g_desc;                                                                \
    static ZrClassInfo *desc();                                                               \
    static Class *createObject();

// Defines them in the class's source file; factory is a ZrClassFactory or nullptr.
// static_cast adjusts for a ZrObject part that does not lie at the start of the object.
#define ZR_IMPLEMENT_CLASSINFO(Class, factory)                                                \
    ZrClassInfo Class::g_desc(#Class, factory);                                               \
    ZrClassInfo *Class::desc() { return &g_desc; }                                            \
    Class *Class::createObject() { return static_cast<Class *>(g_desc.create()); }
