/*
 * Lets a caller build the bar with as many colours as it has, through constructors or static
 * factories, and change text, elision and colours later. The colour members are the source of the
 * style sheets. A colour is therefore changed through its setter, because a sheet put on the bar
 * from outside is replaced by the next frame update.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrFrame.h"
#include "ZrLabel.h"

#include <QColor>
#include <QString>

class ZrVBoxLayout;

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

    // The order is background, text, border; all three are QColor, so the compiler does not notice
    // a swap.
    static ZrModernTitleBar *factory(const QColor &background, const QColor &textColor, const QColor &borderColor,
                                     const QString &text, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    static ZrModernTitleBar *factory(const QColor &background, const QColor &textColor, const QString &text,
                                     QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    // Picks a text colour to contrast with the background and leaves the border at its default.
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
    // Runs once per bar, before the other private methods, which rely on the label and colours it
    // sets.
    void initialize();
    void updateStyle();
    void updateStyleFrame();
    void updateStyleHeader();

    // Not owned through these pointers: Qt deletes the layout and the label along with the bar.
    ZrVBoxLayout *m_titleLayout = nullptr;
    ZrLabel *m_headerLabel = nullptr;
    // Storing a colour here shows nothing until the matching update method has rebuilt its style
    // sheet.
    QColor m_backgroundColor;
    QColor m_borderColor;
    QColor m_textColor;
};
