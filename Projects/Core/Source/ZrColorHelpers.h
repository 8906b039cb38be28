#pragma once

#include "ZrCoreExport.h"

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

// A colour as the Windows colour number 0x00BBGGRR; alpha is dropped.
ZRCORE_EXPORT int ConvertToInt(const QColor &color);
// The opaque colour of a Windows colour number; bits 24 to 31 are ignored.
ZRCORE_EXPORT QColor ConvertToQColor(int value);
// Black or white, whichever reads better on the background.
ZRCORE_EXPORT QColor GetFontContrastForColor(const QColor &background);

// A copy of the image whose pixels of the given hue take the colour's hue, keeping their own
// saturation, value and alpha. Grey pixels have the hue -1. With skipTransparent, pixels whose
// ARGB value is 0 stay untouched.
ZRCORE_EXPORT QImage ChangeIconColor(const QImage &image, const QColor &color, int hue, bool skipTransparent);
// The same on image file data or an image file; unreadable images give an empty icon.
ZRCORE_EXPORT QIcon ChangeIconColor(const QByteArray &imageData, const QColor &color, int hue, bool skipTransparent);
ZRCORE_EXPORT QIcon ChangeIconColor(const QString &imagePath, const QColor &color, int hue, bool skipTransparent);
// The bullet icon in the given colour.
ZRCORE_EXPORT QIcon GetIconForColor(QColor color);
