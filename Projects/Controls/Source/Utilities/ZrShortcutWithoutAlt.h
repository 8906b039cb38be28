#pragma once

#include <QKeySequence>
#include <QList>

#include <functional>

class QAction;
class QWidget;

// The shortcut with Alt taken off every key; empty when the shortcut is empty or has no Alt to
// take off (then there is nothing to add beside it).
QKeySequence ZrShortcutWithoutAlt(const QKeySequence &shortcut);

// Gives the widget a hidden action holding the extra shortcuts, made on first use and kept in
// `action`; a trigger runs `handler`.
void ZrSetSecondaryShortcuts(QWidget &owner, QAction *&action, const QList<QKeySequence> &shortcuts,
                             const std::function<void()> &handler);
// Takes the hidden action off the widget again; nothing when there is none.
void ZrRemoveSecondaryShortcuts(QWidget &owner, QAction *&action);
