#include "ZrShortcutWithoutAlt.h"

#include <QVector>

QKeySequence ZrShortcutWithoutAlt(const QKeySequence &shortcut)
{
    QVector<int> keys;
    for (int i = 0; i < shortcut.count(); ++i)
        keys.append(shortcut[uint(i)] & ~int(Qt::AltModifier));
    if (keys.isEmpty())
        return {};
    keys.resize(4);
    const QKeySequence withoutAlt(keys[0], keys[1], keys[2], keys[3]);
    return withoutAlt == shortcut ? QKeySequence() : withoutAlt;
}
