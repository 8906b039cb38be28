/*
 * Hands each supported text form to the QString base, decoding 8-bit, Latin-1 and wide texts on
 * the way, so the rest of the class is plain QString behaviour.
 */
#include "ZrString.h"

ZrString::ZrString(const QString &text)
    : QString(text)
{
}

ZrString::ZrString(QString &&text) noexcept
    : QString(std::move(text))
{
}

ZrString::ZrString(const QByteArray &text)
    : QString(QString::fromLocal8Bit(text))
{
}

ZrString::ZrString(const char *text)
    : QString(QString::fromLocal8Bit(text))
{
}

// For a length of 0 or more, that many bytes are read, so the view needs no terminating NUL.
ZrString::ZrString(const ZrCString &text)
    : QString(QString::fromLatin1(text.data, text.length))
{
}

ZrString::ZrString(const QChar *text, int length)
    : QString(text, length)
{
}

ZrString::ZrString(const wchar_t *text, int length)
    : QString(QString::fromWCharArray(text, length))
{
}

ZrString &ZrString::operator=(const QByteArray &text)
{
    QString::operator=(QString::fromLocal8Bit(text));
    return *this;
}

ZrString &ZrString::operator=(const char *text)
{
    QString::operator=(QString::fromLocal8Bit(text));
    return *this;
}
