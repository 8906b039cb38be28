#pragma once

#include "ZrCoreExport.h"
#include "ZrIpcOpenWindow.h"
#include "ZrOpenWindows.h"

#include <QList>

// The open windows of the suite's other programs, listed through their IPC objects (one factory
// per program) and sorted by type. A program that cannot be asked, or answers short, adds only
// the windows it filled in; one that counts more windows than a list holds adds none.
class ZRCORE_EXPORT ZrIpcOpenWindows : public ZrOpenWindows
{
public:
    explicit ZrIpcOpenWindows(ZrIpcObjectFactory factory);

    void addIpcCallback(ZrIpcObjectFactory factory);
    QList<std::shared_ptr<ZrOpenWindow>> asList() override;

private:
    QList<ZrIpcObjectFactory> m_factories;
};
