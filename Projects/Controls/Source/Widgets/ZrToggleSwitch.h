/*
 * Declares a checkable button that draws itself as a switch. Thumb position and colours are Qt
 * properties; the position is driven by the animation, the colours can be set from outside, and
 * each setter asks for a repaint.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

class QPropertyAnimation;

// A painted sliding switch: a rounded 40 x 20 track in an on or off colour with a round thumb
// that slides to the other end when toggled. Not scaled for DPI.
class ZRCONTROLS_EXPORT ZrToggleSwitch : public QAbstractButton,
                                         public ZrDpiAwareWidget<ZrToggleSwitch>,
                                         public ZrDpiAwareIconSize<ZrToggleSwitch>
{
    Q_OBJECT
    Q_PROPERTY(int offset READ offset WRITE setOffset)
    Q_PROPERTY(QColor trackOnColor READ trackOnColor WRITE setTrackOnColor)
    Q_PROPERTY(QColor trackOffColor READ trackOffColor WRITE setTrackOffColor)
    Q_PROPERTY(QColor thumbColor READ thumbColor WRITE setThumbColor)

public:
    ZrToggleSwitch(const QString &text, QWidget *parent);
    explicit ZrToggleSwitch(QWidget *parent = nullptr);
    ~ZrToggleSwitch() override;

    int offset() const;
    // Called by the animation through the property system for each step; a value set by hand lasts
    // at most until the next toggle or resize.
    void setOffset(int offset);
    QColor trackOnColor() const;
    void setTrackOnColor(const QColor &color);
    QColor trackOffColor() const;
    void setTrackOffColor(const QColor &color);
    QColor thumbColor() const;
    void setThumbColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void handleToggled(bool checked);

private:
    void init();
    // The thumb centre at rest for the given state, in pixels from the left edge.
    int endOffset(bool checked) const;
    int trackWidth() const;
    int trackHeight() const;
    int thumbDiameter() const;

    // Overwritten by init with the unchecked position.
    int m_offset = 0;
    int m_margin = 3;
    QColor m_trackOnColor {47, 128, 237};
    QColor m_trackOffColor {189, 189, 189};
    QColor m_thumbColor {Qt::white};
    // Child of the switch, which deletes it.
    QPropertyAnimation *m_animation = nullptr;
};
