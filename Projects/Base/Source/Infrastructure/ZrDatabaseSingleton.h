#pragma once

#include "ZrGlobalDatabase.h"
#include "ZrSingleton.h"

#include <QObject>

// A singleton over the data connection: thrown away whenever the data connection is created or
// removed, so that the next instance() builds a fresh one. T declares a slot "destroy" that calls
// ZrDatabaseSingleton<T>::destroy() and calls initConnect() in its constructor.
template <typename T>
class ZrDatabaseSingleton : public QObject, public ZrSingleton<T>
{
public:
    ZrDatabaseSingleton()
        : QObject(nullptr)
    {
    }
    ~ZrDatabaseSingleton() override = default;

    void destroy() override = 0;

protected:
    void initConnect()
    {
        ZrGlobalDatabase *global = ZrGlobalDatabase::instance();
        QObject::connect(global, SIGNAL(dataConnectionCreated()), this, SLOT(destroy()), Qt::UniqueConnection);
        QObject::connect(global, SIGNAL(dataConnectionRemoved()), this, SLOT(destroy()), Qt::UniqueConnection);
    }
};

template <typename T>
void ZrDatabaseSingleton<T>::destroy()
{
    ZrSingleton<T>::destroy();
}
