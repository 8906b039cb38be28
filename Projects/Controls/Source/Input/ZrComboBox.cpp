/*
 * Extends QComboBox with an error state that paintEvent turns into a red frame, a Return signal,
 * and helpers for choosing and sorting items. The error flag is set by the caller and does not
 * affect the selection.
 */
#include "ZrComboBox.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

ZrComboBox::ZrComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

ZrComboBox::~ZrComboBox() = default;

void ZrComboBox::setContentError(bool error)
{
    m_contentError = error;
    update();
}

bool ZrComboBox::contentError() const
{
    return m_contentError;
}

bool ZrComboBox::isContentValid() const
{
    return !m_contentError;
}

void ZrComboBox::setContentHasError()
{
    setContentError(true);
}

void ZrComboBox::setContentHasNoError()
{
    setContentError(false);
}

QVariant ZrComboBox::currentItemData(int role) const
{
    if (currentIndex() < 0)
        return {};
    return itemData(currentIndex(), role);
}

void ZrComboBox::setCurrentIndexDefault(int index, int defaultIndex)
{
    const int n = count();
    if (n == 0)
        return;
    // With 3 items, index 5 and default 2 select item 2; index 5 and default 7 select item 0. An
    // empty box was left untouched above.
    if (index >= 0 && index < n)
        setCurrentIndex(index);
    else if (defaultIndex >= 0 && defaultIndex < n)
        setCurrentIndex(defaultIndex);
    else
        setCurrentIndex(0);
}

void ZrComboBox::sortItemByText()
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts.append(itemText(i));
    clear();
    // Compares by character code: capitals come before small letters and "10" before "9". The
    // earlier selection is not restored.
    std::sort(texts.begin(), texts.end());
    addItems(texts);
}

void ZrComboBox::sortItemByIntText()
{
    QList<int> numbers;
    // A text that is not an integer reads as 0, and items are rewritten from their numbers, so
    // "007" becomes "7".
    for (int i = 0; i < count(); ++i)
        numbers.append(itemText(i).toInt());
    clear();
    std::sort(numbers.begin(), numbers.end());
    for (int number : qAsConst(numbers))
        addItem(QString::number(number));
}

void ZrComboBox::keyPressEvent(QKeyEvent *event)
{
    // Emitted before the base class handles the key, so receivers see the state from before it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit returnPressed();
    QComboBox::keyPressEvent(event);
}

void ZrComboBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (!m_contentError)
        return;
    QPainter painter(this);
    QPen pen = painter.pen();
    pen.setBrush(QBrush(Qt::red));
    pen.setWidth(1);
    painter.setPen(pen);
    // A one-pixel outline extends one pixel past the rectangle's width and height; shrinking by 1
    // keeps the right and bottom edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
