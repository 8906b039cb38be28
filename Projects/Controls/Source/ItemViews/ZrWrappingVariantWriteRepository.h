#pragma once

#include "ZrVariantWriteRepository.h"

#include <QVariant>

#include <utility>

// The write side of a repository of T behind the variant interface: an argument that holds a
// nested QVariant is unwrapped before it is passed on.
template<typename T, typename Ptr>
class ZrWrappingVariantWriteRepository : public ZrVariantWriteRepository
{
public:
    explicit ZrWrappingVariantWriteRepository(Ptr repository)
        : m_repository(std::move(repository))
    { }

    QVariant create(const QVariant &item) override
    {
        return QVariant::fromValue(m_repository->create(unwrapped(item).template value<T>()));
    }
    void drop(const QVariant &item) override
    {
        m_repository->drop(unwrapped(item).template value<T>());
    }
    QVariant update(const QVariant &item) override
    {
        return QVariant::fromValue(m_repository->update(unwrapped(item).template value<T>()));
    }

    // The inner value of a variant that holds a variant, else the variant itself.
    static QVariant unwrapped(const QVariant &item)
    {
        if (item.userType() == QMetaType::QVariant)
            return *static_cast<const QVariant *>(item.constData());
        return item;
    }

private:
    Ptr m_repository;
};
