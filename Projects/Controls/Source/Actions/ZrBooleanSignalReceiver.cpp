/*
 * Turns a bool signal into an update request, sent only when the value flips.
 */
#include "ZrBooleanSignalReceiver.h"

ZrBooleanSignalReceiver::ZrBooleanSignalReceiver(QAction *action)
    : QObject(nullptr)
    , m_action(action)
{
}

void ZrBooleanSignalReceiver::setValue(bool value)
{
    if (value == m_value)
        return;
    // Stored before the emit, because the evaluation it starts reads value().
    m_value = value;
    emit updateRequired(m_action);
}
