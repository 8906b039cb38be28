/*
 * Adds two ways to extend a QTextEdit: an empty paragraph, or text that continues the last line.
 */
#include "ZrTextEdit.h"

#include <QTextCursor>

ZrTextEdit::ZrTextEdit(const QString &text, QWidget *parent)
    : QTextEdit(text, parent)
{
}

ZrTextEdit::ZrTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

ZrTextEdit::~ZrTextEdit() = default;

void ZrTextEdit::appendNewline()
{
    append(QString());
}

void ZrTextEdit::appendNoNewline(const QString &text)
{
    const QTextCursor kept = textCursor();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    // insertPlainText writes at the widget's own cursor, so that is moved for the call.
    setTextCursor(end);
    insertPlainText(text);
    setTextCursor(kept);
}
