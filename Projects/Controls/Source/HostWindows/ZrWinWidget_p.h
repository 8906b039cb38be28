#pragma once

#include "ZrLogger.h"
#include "ZrWindowTypes.h"

#include <QList>
#include <QString>

class QWidget;

// Shared by the host entries and the Win32 widget host.

// The logger of ZrWinWidget.cpp, which the Win32 widget host writes to as well.
const ZrLogger &ZrWinWidgetLogger();

// The widget owning a window of this process; null for any other handle.
QWidget *ZrHostWidgetOf(HWND window);

// True when a Qt application object exists and this is its thread: widgets can be made here.
bool ZrHostCanMakeWidgets(const ZrLogger &logger, const char *function);

// Logs the exception being handled; called from a catch block only.
void ZrHostLogException(const ZrLogger &logger, const char *function) noexcept;

// Runs an operation that a host calls by a plain entry or a virtual table: no exception leaves
// it; one is logged and a default value (0, null) returned.
template <class Operation>
auto ZrHostCall(const ZrLogger &logger, const char *function, Operation &&operation) noexcept
    -> decltype(operation())
{
    try {
        return operation();
    } catch (...) {
        ZrHostLogException(logger, function);
    }
    return decltype(operation())();
}

// A NUL-terminated text from the host in the local 8-bit encoding; null reads as empty.
inline QString ZrFromHostText(const char *text)
{
    return QString::fromLocal8Bit(text ? text : "");
}

// The widgets inside a container in focus-chain order, and whether one takes the focus by Tab.
QList<QWidget *> ZrFocusChainInside(const QWidget *container);
bool ZrTakesTabFocus(const QWidget *widget, const QWidget *container);
