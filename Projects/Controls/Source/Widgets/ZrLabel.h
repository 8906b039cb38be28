#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QColor>
#include <QLabel>
#include <QPoint>
#include <QString>

// A label that can elide its text, keep a minimum contents width, draw a one-pixel line along
// an edge, keep a pixmap's aspect ratio, show a pointing hand while hovered, and report
// releases, clicks and hovering. Word wrap is on.
class ZRCONTROLS_EXPORT ZrLabel : public QLabel,
                                  public ZrDpiAwareWidget<ZrLabel>,
                                  public ZrDpiAwareFrame<ZrLabel>,
                                  public ZrDpiAwareLabelMargins<ZrLabel>
{
    Q_OBJECT
    Q_PROPERTY(bool bold READ getBold WRITE setBold)

public:
    ZrLabel(const QString &text, QWidget *parent, Qt::WindowFlags f = {});
    explicit ZrLabel(QWidget *parent = nullptr, Qt::WindowFlags f = {});
    ~ZrLabel() override;

    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const;
    bool setMinimumContentsWidth(int width);
    int getMinimumContentsWidth() const;
    bool setPixmapKeepAspectRatio(bool keep);
    bool getPixmapKeepAspectRatio() const;
    void setPointingHandCursor(bool on);
    bool pointingHandCursor() const;
    void setEdgeLine(Qt::Edge edge, const QColor &color);
    QColor getEdgeLineColor() const;
    void setBold(bool bold);
    bool getBold() const;

    QSize minimumSizeHint() const override;

signals:
    void mouseReleased(Qt::MouseButton buttons, QPoint position, Qt::KeyboardModifiers modifiers);
    void clicked();
    void hoverStart();
    void hoverEnd();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void popCursor();

    Qt::TextElideMode m_elideMode = Qt::ElideNone;
    int m_minimumContentsWidth = 0;
    bool m_pointingHandCursor = false;
    bool m_keepPixmapAspectRatio = false;
    Qt::Edge m_edge = Qt::RightEdge;
    QColor m_edgeLineColor;
    // The override cursor this label pushed and has to pop again.
    bool m_cursorPushed = false;
};
