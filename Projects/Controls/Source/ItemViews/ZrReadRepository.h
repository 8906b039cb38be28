#pragma once

#include <QList>

// Where application code loads the items of a view from.
template <typename T>
class ZrReadRepository
{
public:
    virtual ~ZrReadRepository() = default;
    virtual QList<T> readAll() = 0;
};
