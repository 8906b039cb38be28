#pragma once

#include "ZrWindowDataStore.h"

#include <QByteArray>
#include <QLatin1String>
#include <QWidget>

// The geometry of the window holding a widget, kept in the window data store under a key of
// the widget's own: put back on its first show, saved when it hides.
inline void restoreStoredWindowGeometry(QWidget *widget, const char *key)
{
    const QByteArray geometry = ZrWindowDataStore::Load(QLatin1String(key));
    if (widget->window() && !geometry.isEmpty())
        widget->window()->restoreGeometry(geometry);
}

inline void saveStoredWindowGeometry(QWidget *widget, const char *key)
{
    if (widget->window())
        ZrWindowDataStore::Save(QLatin1String(key), widget->window()->saveGeometry());
}
