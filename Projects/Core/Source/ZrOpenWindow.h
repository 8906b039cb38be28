#pragma once

#include "ZrActivatableWindow.h"
#include "ZrCoreExport.h"
#include "ZrNamedWindow.h"

// One of the open windows of a program: a name, a window id and a type.
class ZRCORE_EXPORT ZrOpenWindow : public ZrNamedWindow, public ZrActivatableWindow
{
public:
    ZrOpenWindow() = default;
    ZrOpenWindow(const ZrOpenWindow &) = default;
    ZrOpenWindow &operator=(const ZrOpenWindow &) = default;
    virtual ~ZrOpenWindow() = default;

    virtual unsigned int winId() const = 0;
    virtual int type() const = 0;
};
