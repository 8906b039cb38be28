#pragma once

#include "ZrCoreExport.h"

#include <QObject>

#include <functional>

// Turns the "data arrived" notification of a paged container into a call of a stored callable,
// made in the thread that owns this object.
class ZRCORE_EXPORT ZrAsyncAttributePagedContainerSignalToDelegate : public QObject
{
    Q_OBJECT

public:
    ZrAsyncAttributePagedContainerSignalToDelegate(std::function<void()> delegate,
                                                   QObject *parent);

private Q_SLOTS:
    void forwardArrivedData();

private:
    std::function<void()> m_delegate;
};
