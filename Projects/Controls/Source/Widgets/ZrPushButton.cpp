/*
 * Forwards icon, text and parent to QPushButton; the button behaves as Qt's does, and the class
 * adds its extras through its base classes alone.
 */
#include "ZrPushButton.h"

ZrPushButton::ZrPushButton(const QIcon &icon, const QString &text, QWidget *parent)
    : QPushButton(icon, text, parent)
{
}

ZrPushButton::ZrPushButton(const QIcon &icon, QWidget *parent)
    : QPushButton(icon, QString(), parent)
{
}

ZrPushButton::ZrPushButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

ZrPushButton::ZrPushButton(QWidget *parent)
    : QPushButton(parent)
{
}

ZrPushButton::~ZrPushButton() = default;
