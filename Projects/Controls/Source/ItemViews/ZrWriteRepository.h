#pragma once

#include <QList>

// Where application code stores the items of a view.
template <typename T>
class ZrWriteRepository
{
public:
    virtual ~ZrWriteRepository() = default;
    // The stored item, possibly completed (an id, for example).
    virtual T create(const T &item) = 0;
    virtual void drop(const T &item) = 0;
    virtual T update(const T &item) = 0;
    virtual void dropAll(const QList<T> &items)
    {
        for (const T &item : items)
            drop(item);
    }
};
