#pragma once

#include "ZrContainers.h"
#include "ZrControlsExport.h"
#include "ZrLabel.h"

class ZrVBoxLayout;

// A coloured heading strip: bold text in a contrasting colour, as high as its size in design
// pixels with a font of half that size in points.
class ZRCONTROLS_EXPORT ZrTitleBar : public ZrLabel
{
public:
    enum Size : int { Default = 28 };

    ZrTitleBar(const QColor &background, const QColor &text, const QString &title, int size,
               QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ZrTitleBar(const QString &title, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    explicit ZrTitleBar(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrTitleBar() override;

    static ZrLabel *factory(const QColor &background, const QColor &text, const QString &title, int size,
                            QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    // The text colour contrasts with the background.
    static ZrLabel *factory(const QColor &background, const QString &title, int size,
                            QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    static ZrLabel *factory(const QString &title, int size, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    static ZrLabel *factory(int size, QWidget *parent = nullptr, Qt::WindowFlags flags = {});

private:
    void initialize(const QColor &background, const QColor &text, int size);
};

// The flat title bar of the modern windows: the title in 12-point "Segoe UI" on a framed strip.
class ZRCONTROLS_EXPORT ZrModernTitleBar : public ZrFrame
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit ZrModernTitleBar(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ZrModernTitleBar(const QString &text, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ZrModernTitleBar(const QColor &background, const QColor &textColor, const QString &text,
                     QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrModernTitleBar() override;

    static ZrModernTitleBar *factory(const QColor &background, const QColor &textColor, const QColor &borderColor,
                                     const QString &text, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    static ZrModernTitleBar *factory(const QColor &background, const QColor &textColor, const QString &text,
                                     QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    static ZrModernTitleBar *factory(const QColor &background, const QString &text, QWidget *parent = nullptr,
                                     Qt::WindowFlags flags = {});
    static ZrModernTitleBar *factory(const QString &text, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    static ZrModernTitleBar *factory(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    static QColor GetDefaultBackgroundColor();
    static QColor GetDefaultBorderColor();
    static QColor GetDefaultTextColode();

    void setBackgroundColor(const QColor &color);
    void setBorderColor(const QColor &color);
    void setTextColor(const QColor &color);
    void setText(const QString &text);
    QString text() const;
    void setElideMode(Qt::TextElideMode mode);

private:
    void initialize();
    void updateStyle();
    void updateStyleFrame();
    void updateStyleHeader();

    ZrVBoxLayout *m_titleLayout = nullptr;
    ZrLabel *m_headerLabel = nullptr;
    QColor m_backgroundColor;
    QColor m_borderColor;
    QColor m_textColor;
};
