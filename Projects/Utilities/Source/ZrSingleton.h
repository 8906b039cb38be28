#pragma once

#include "ZrObjectCleanupHandler.h"

#include <QSharedPointer>

class ZrISingleton
{
public:
    // Unregisters from ZrObjectCleanupHandler (its own entry only) and destroys the object.
    virtual void destroy() = 0;
};

// A process-wide object made on first use and destroyed, in order of registration, when the
// Qt application object goes. T derives from ZrSingleton<T>.
template <typename T>
class ZrSingleton : public ZrISingleton
{
public:
    static T *instance()
    {
        if (!m_p)
            m_p.reset(new T);
        return m_p.data();
    }

    void destroy() override
    {
        ZrObjectCleanupHandler::instance()->remove(this);
        m_p.reset();
    }

    virtual ~ZrSingleton() = default;

    ZrSingleton &operator=(const ZrSingleton &) { return *this; }

protected:
    ZrSingleton() { ZrObjectCleanupHandler::instance()->add(this); }
    ZrSingleton(const ZrSingleton &) {}

private:
    static QSharedPointer<T> m_p;
};

template <typename T>
QSharedPointer<T> ZrSingleton<T>::m_p;
