#pragma once

// A deleter type that calls a member function instead of deleting, for example
// std::unique_ptr<QObject, ZrMemFncPtrToType<&QObject::deleteLater>>.
template <auto Member>
struct ZrMemFncPtrToType
{
    template <class Object>
    void operator()(Object *object) const
    {
        if (object)
            (object->*Member)();
    }
};
