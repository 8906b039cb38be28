/*
 * Sets up a label that wraps and reads its text as rich text; both constructors end in the same
 * settings.
 */
#include "ZrFlowingText.h"

ZrFlowingText::ZrFlowingText(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
    setTextFormat(Qt::RichText);
}

ZrFlowingText::ZrFlowingText(QWidget *parent)
    : ZrFlowingText(QString(), parent)
{
}

ZrFlowingText::~ZrFlowingText() = default;
