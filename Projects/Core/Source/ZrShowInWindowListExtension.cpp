/*
 * Ties a window type to a widget as a child QObject, which Qt deletes together with the widget.
 */
#include "ZrShowInWindowListExtension.h"

#include <QWidget>

ZrShowInWindowListExtension::ZrShowInWindowListExtension(QWidget *widget, ZrWindowType type)
    : QObject(widget)
    , m_type(type)
{ }

ZrShowInWindowListExtension::~ZrShowInWindowListExtension() = default;

ZrWindowType ZrShowInWindowListExtension::getWindowType() const
{
    return m_type;
}
