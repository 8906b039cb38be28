/*
 * Holds a colour and a highlight flag, and tells its owner by signals when it is selected or
 * double-clicked.
 */
#pragma once

#include "ZrBaseExport.h"
#include "ZrWidget.h"

#include <QBrush>
#include <QColor>

// One colour square of 32 x 32 pixels; highlighted while it has the focus or the mouse.
class ZRBASE_EXPORT ZrColorRect : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrColorRect(const QColor &color = QColor(), QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrColorRect() override;

    QColor color() const { return m_brush.color(); }
    void setColor(const QColor &color);
    bool isHighlighted() const { return m_highlighted; }

    // Highlights and emits selected, but does not take the focus.
    void select();
    void unselect();

signals:
    void selected(QColor color);
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_highlighted = false;
    // The only place the colour is kept; color reads it back from here.
    QBrush m_brush;
};
