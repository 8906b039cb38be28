#pragma once

#include "ZrControlsExport.h"

#include <QColor>
#include <QProxyStyle>

// Paints the title bar of a ZrDockWindow: its colour (active or inactive) over the left part,
// fading to white over the button area at the right; the title text of an active leader dock in
// a colour of its own. Other elements and other widgets go to the application style.
class ZRCONTROLS_EXPORT ZrDockWindowStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit ZrDockWindowStyle(QObject *parent = nullptr, QColor activeTitleBarColor = QColor(236, 113, 23, 255),
                               QColor inactiveTitleBarColor = Qt::lightGray,
                               QColor leaderTitleTextColor = Qt::white);

    QColor activeTitleBarColor() const;
    QColor inactiveTitleBarColor() const;
    QColor leaderTitleTextColor() const;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

    // Where the solid colour ends, as a fraction of a title bar width wide, for a button area
    // of buttonArea pixels; 1.0 when that leaves 10 % or less.
    static float titleGradientStop(int width, int buttonArea);

public slots:
    // Only stored: the next repaint shows them.
    void setActiveTitleBarColor(const QColor &color);
    void setInactiveTitleBarColor(const QColor &color);
    void setLeaderTitleTextColor(const QColor &color);

private:
    QColor m_activeTitleBarColor;
    QColor m_inactiveTitleBarColor;
    QColor m_leaderTitleTextColor;
};
