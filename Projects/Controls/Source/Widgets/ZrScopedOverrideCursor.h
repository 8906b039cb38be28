/*
 * Declares a scope guard for the application cursor, a wait cursor by default.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QCursor>

// Pushes an override cursor for its lifetime.
class ZRCONTROLS_EXPORT ZrScopedOverrideCursor
{
public:
    explicit ZrScopedOverrideCursor(const QCursor &cursor = QCursor(Qt::WaitCursor));
    ~ZrScopedOverrideCursor();
    // A copy would pop the cursor stack twice for one push.
    ZrScopedOverrideCursor(const ZrScopedOverrideCursor &) = delete;
    ZrScopedOverrideCursor &operator=(const ZrScopedOverrideCursor &) = delete;
};
