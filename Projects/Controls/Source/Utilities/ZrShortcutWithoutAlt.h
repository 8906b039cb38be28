#pragma once

#include <QKeySequence>

// The shortcut with Alt taken off every key; empty when the shortcut is empty or has no Alt to
// take off (then there is nothing to add beside it).
QKeySequence ZrShortcutWithoutAlt(const QKeySequence &shortcut);
