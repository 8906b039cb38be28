/*
 * Loads the SVG as text, so that the version can be put in before rendering, and paints it once
 * into a transparent pixmap. If the resource cannot be opened, the picture stays transparent.
 */
#include "ZrSplashscreen.h"

#include "ZrHighDpi.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

ZrSplashscreen::ZrSplashscreen()
    : QSplashScreen(QPixmap())
{
    QFile file(QStringLiteral(":/Icons/ZrSplashscreen.svg"));
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("%VERSION%"), QCoreApplication::applicationVersion());
    QSvgRenderer renderer(text.toUtf8());

    QPixmap picture(ZrHighDpi::getDpiAdjustedSize(QSize(489, 344), static_cast<QWidget *>(nullptr)));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(picture.rect()));
    // The painter must let go of the pixmap before setPixmap() takes it.
    painter.end();
    setPixmap(picture);
}

ZrSplashscreen::~ZrSplashscreen() = default;

void ZrSplashscreen::mousePressEvent(QMouseEvent *)
{
}
