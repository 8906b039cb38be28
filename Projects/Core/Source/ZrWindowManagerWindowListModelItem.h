#pragma once

#include "ZrCoreExport.h"
#include "ZrGlobalWindowHandle.h"

#include <QIcon>
#include <QMetaType>
#include <QString>

// One row of the window list: a share of the window's handle, when the row was made and when
// its window last became active (milliseconds since 1970 UTC).
class ZRCORE_EXPORT ZrWindowManagerWindowListModelItem
{
public:
    explicit ZrWindowManagerWindowListModelItem(const ZrGlobalWindowHandle::Pointer &handle);

    ZrGlobalWindowHandle::Pointer handle();
    QString title();
    QIcon icon();
    Qt::WindowStates windowState();
    bool isActive() const;
    bool isClosed() const;
    bool isDestroyed() const;
    bool isDockWindow() const;
    bool isEnabled() const;
    bool isValid() const;
    bool isVisible() const;
    bool isWindow() const;
    void activate();
    quint64 createdTimestamp() const;
    quint64 lastActiveTimestamp() const;
    void setLastAciveTimestamp();

private:
    quint64 currentTimestamp() const;

    ZrGlobalWindowHandle::Pointer m_handle;
    quint64 m_createdTimestamp;
    quint64 m_lastActiveTimestamp;
};

Q_DECLARE_METATYPE(ZrWindowManagerWindowListModelItem *)
