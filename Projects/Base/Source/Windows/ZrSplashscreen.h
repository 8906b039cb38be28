#pragma once

#include "ZrBaseExport.h"

#include <QSplashScreen>

// The start-up picture: the library's drawing with the program's version filled in, 489 x 344
// scaled for the screen's DPI. A click does not hide it.
class ZRBASE_EXPORT ZrSplashscreen : public QSplashScreen
{
    Q_OBJECT

public:
    ZrSplashscreen();
    ~ZrSplashscreen() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
