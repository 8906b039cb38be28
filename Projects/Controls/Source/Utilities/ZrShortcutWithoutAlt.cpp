/*
 * Derives a shortcut with the Alt bit cleared and manages an extra action on a widget. The caller
 * keeps the action pointer: the setter creates the action when it is null and the remover nulls it
 * again.
 */
#include "ZrShortcutWithoutAlt.h"

#include "ZrAction.h"

#include <QVector>
#include <QWidget>

QKeySequence ZrShortcutWithoutAlt(const QKeySequence &shortcut)
{
    QVector<int> keys;
    for (int i = 0; i < shortcut.count(); ++i)
        keys.append(shortcut[uint(i)] & ~int(Qt::AltModifier));
    if (keys.isEmpty())
        return {};
    // Pads with zeros, which QKeySequence takes as no key: Alt+F, S becomes F, S, 0, 0.
    keys.resize(4);
    const QKeySequence withoutAlt(keys[0], keys[1], keys[2], keys[3]);
    return withoutAlt == shortcut ? QKeySequence() : withoutAlt;
}

void ZrSetSecondaryShortcuts(QWidget &owner, QAction *&action, const QList<QKeySequence> &shortcuts,
                             const std::function<void()> &handler)
{
    if (!action) {
        action = new ZrAction(&owner);
        owner.addAction(action);
        // The handler is captured once, at creation; later calls change only the shortcuts.
        QObject::connect(action, &QAction::triggered, &owner, [handler] { handler(); });
    }
    action->setShortcuts(shortcuts);
}

void ZrRemoveSecondaryShortcuts(QWidget &owner, QAction *&action)
{
    if (!action)
        return;
    QObject::disconnect(action, &QAction::triggered, &owner, nullptr);
    owner.removeAction(action);
    action->deleteLater();
    action = nullptr;
}
