/*
 * Matches one push on Qt's override cursor stack with one pop.
 */
#include "ZrScopedOverrideCursor.h"

#include <QGuiApplication>

ZrScopedOverrideCursor::ZrScopedOverrideCursor(const QCursor &cursor)
{
    QGuiApplication::setOverrideCursor(cursor);
}

ZrScopedOverrideCursor::~ZrScopedOverrideCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
