#pragma once

#include "ZrControlsExport.h"
#include "ZrLabel.h"

#include <QColor>
#include <QString>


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
