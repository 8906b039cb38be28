#pragma once

#include "ZrCoreExport.h"
#include "ZrOpenWindow.h"

#include <QString>

#include <functional>

class ZrIIpcObject;

// Yields the IPC object through which another program's windows are reached; the object stays
// owned by whoever made it. An empty factory throws std::bad_function_call when called.
using ZrIpcObjectFactory = std::function<ZrIIpcObject *()>;

// A window of another program of the suite, as its IPC object listed it. Never active; activate
// asks that program to activate it. A factory that yields no object makes activate do nothing.
class ZRCORE_EXPORT ZrIpcOpenWindow : public ZrOpenWindow
{
public:
    ZrIpcOpenWindow(quint32 winId, qint32 type, const QString &name, ZrIpcObjectFactory factory);

    QString name() override;
    unsigned int winId() const override;
    int type() const override;
    bool isActive() const override;
    void activate() override;

private:
    quint32 m_winId;
    qint32 m_type;
    QString m_name;
    ZrIpcObjectFactory m_factory;
};
