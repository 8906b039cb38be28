/*
 * Compares the key presses of a watched object with one stored key and modifier, and swallows a
 * match after emitting the signal.
 */
#include "ZrKeySequenceFilter.h"

#include <QKeyEvent>

ZrKeySequenceFilter::ZrKeySequenceFilter(int key, Qt::KeyboardModifier modifier, QObject *parent)
    : QObject(parent)
    , m_key(key)
    , m_modifier(modifier)
{
}

ZrKeySequenceFilter::~ZrKeySequenceFilter() = default;

bool ZrKeySequenceFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Equality, not a bit test: with Ctrl stored, Ctrl+Shift and the same key pass through.
        if (key->key() == m_key && key->modifiers() == Qt::KeyboardModifiers(m_modifier)) {
            emit keySequenceFiltered(m_key, m_modifier);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
