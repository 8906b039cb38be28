/*
 * Implements a set of small Qt subclasses. Most just forward their constructor arguments; the code
 * with logic of its own is the text appending, the spacer item and the cursor guard. The spacer
 * keeps no fields: its getters read QSpacerItem's hint and policy, and its setters write them back
 * through changeSize().
 */
#include "ZrSmallWidgets.h"

#include <QGuiApplication>
#include <QTextCursor>

ZrScrollArea::ZrScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
}

ZrScrollArea::~ZrScrollArea() = default;

ZrSlider::ZrSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
}

ZrSlider::~ZrSlider() = default;

ZrSplitter::ZrSplitter(QWidget *parent)
    : QSplitter(parent)
{
}

ZrSplitter::ZrSplitter(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
{
}

ZrSplitter::~ZrSplitter() = default;

ZrStackedWidget::ZrStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
{
}

ZrStackedWidget::~ZrStackedWidget() = default;

ZrSvgWidget::ZrSvgWidget(const QString &file, QWidget *parent)
    : QSvgWidget(file, parent)
{
}

ZrSvgWidget::ZrSvgWidget(QWidget *parent)
    : QSvgWidget(parent)
{
}

ZrSvgWidget::~ZrSvgWidget() = default;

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
    // QTextEdit::append() begins a new paragraph, so an empty string yields just the line break.
    append(QString());
}

void ZrTextEdit::appendNoNewline(const QString &text)
{
    // insertPlainText() works at the widget's own cursor and would replace a selection, so the
    // user's cursor is set aside first and put back last.
    const QTextCursor kept = textCursor();
    // A fresh cursor carries no selection, so the insertion overwrites nothing.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    insertPlainText(text);
    setTextCursor(kept);
}

ZrSpacerItem::ZrSpacerItem(int width, int height, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
    : QSpacerItem(width, height, horizontal, vertical)
{
}

// Copies size and policies; a layout alignment set on the other item is not taken over.
ZrSpacerItem::ZrSpacerItem(const ZrSpacerItem &other)
    : QSpacerItem(other.width(), other.height(), other.horizontalPolicy(), other.verticalPolicy())
{
}

// A move is a plain copy, and the source keeps its values.
ZrSpacerItem::ZrSpacerItem(ZrSpacerItem &&other)
    : ZrSpacerItem(static_cast<const ZrSpacerItem &>(other))
{
}

ZrSpacerItem &ZrSpacerItem::operator=(const ZrSpacerItem &other)
{
    // A layout that already holds this item must be invalidated before the new size takes effect.
    changeSize(other.width(), other.height(), other.horizontalPolicy(), other.verticalPolicy());
    return *this;
}

ZrSpacerItem &ZrSpacerItem::operator=(ZrSpacerItem &&other)
{
    return *this = static_cast<const ZrSpacerItem &>(other);
}

ZrSpacerItem::~ZrSpacerItem() = default;

int ZrSpacerItem::width() const
{
    // For a spacer the size hint is the stored size, not the space a layout has given it.
    return sizeHint().width();
}

int ZrSpacerItem::height() const
{
    return sizeHint().height();
}

QSizePolicy::Policy ZrSpacerItem::horizontalPolicy() const
{
    return sizePolicy().horizontalPolicy();
}

QSizePolicy::Policy ZrSpacerItem::verticalPolicy() const
{
    return sizePolicy().verticalPolicy();
}

void ZrSpacerItem::setWidth(int width)
{
    // changeSize() replaces all four values, so the other three are read back first: setWidth(30)
    // on a 10 by 20 item gives 30 by 20.
    changeSize(width, height(), horizontalPolicy(), verticalPolicy());
}

void ZrSpacerItem::setHeight(int height)
{
    changeSize(width(), height, horizontalPolicy(), verticalPolicy());
}

void ZrSpacerItem::setHorizontalPolicy(QSizePolicy::Policy policy)
{
    changeSize(width(), height(), policy, verticalPolicy());
}

void ZrSpacerItem::setVerticalPolicy(QSizePolicy::Policy policy)
{
    changeSize(width(), height(), horizontalPolicy(), policy);
}

ZrSeperatorAction::ZrSeperatorAction(QObject *parent)
    : QAction(parent)
{
    setSeparator(true);
}

ZrSeperatorAction::~ZrSeperatorAction() = default;

ZrScopedOverrideCursor::ZrScopedOverrideCursor(const QCursor &cursor)
{
    // Override cursors stack, so guards may be nested; the innermost one shows.
    QGuiApplication::setOverrideCursor(cursor);
}

ZrScopedOverrideCursor::~ZrScopedOverrideCursor()
{
    // Pops the top entry, which is this guard's own as long as guards end in reverse order.
    QGuiApplication::restoreOverrideCursor();
}
