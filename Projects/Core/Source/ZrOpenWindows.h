#pragma once

#include "ZrCoreExport.h"

#include <QList>

#include <memory>

class ZrOpenWindow;

// The open windows of a program, as a list.
class ZRCORE_EXPORT ZrOpenWindows
{
public:
    ZrOpenWindows() = default;
    ZrOpenWindows(const ZrOpenWindows &) = default;
    ZrOpenWindows &operator=(const ZrOpenWindows &) = default;
    virtual ~ZrOpenWindows() = default;

    virtual QList<std::shared_ptr<ZrOpenWindow>> asList() = 0;
};
