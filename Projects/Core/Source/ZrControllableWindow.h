/*
 * Joins the open-window and decorated-window interfaces and adds state queries that a concrete
 * window class has to answer.
 */
#pragma once

#include "ZrCoreExport.h"
#include "ZrDecoratedWindow.h"
#include "ZrOpenWindow.h"

#include <QtGlobal>

// An open window with an icon and its state flags.
class ZRCORE_EXPORT ZrControllableWindow : public ZrOpenWindow, public ZrDecoratedWindow
{
public:
    // Declaring the copy constructor suppresses the implicit default one, which derived classes
    // need.
    ZrControllableWindow() = default;
    ZrControllableWindow(const ZrControllableWindow &) = default;
    ZrControllableWindow &operator=(const ZrControllableWindow &) = default;
    virtual ~ZrControllableWindow() = default;

    virtual bool isEnabled() const = 0;
    virtual bool isEmbeddedWindow() const = 0;
    virtual bool isDockWindow() const = 0;
    virtual bool isTopLevel() const = 0;
    virtual bool isHidden() const = 0;
    virtual bool isClosed() const = 0;
    virtual bool isDestroyed() const = 0;
    // Unlike the other queries here this one is not const, so it cannot be asked through a const
    // reference.
    virtual Qt::WindowStates windowState() = 0;
};
