#pragma once

#include "ZrControlsExport.h"

#include <QXmlStreamWriter>

class QRect;

// Writes window settings as empty elements into a text built by the caller: a QRect element
// with x, y, width and height, a WindowState element with the flags as an integer.
class ZRCONTROLS_EXPORT ZrSettingsXmlWriter : public QXmlStreamWriter
{
public:
    explicit ZrSettingsXmlWriter(QString *target);

    ZrSettingsXmlWriter &operator<<(const QRect &rect);
    ZrSettingsXmlWriter &operator<<(const QFlags<Qt::WindowState> &state);
};
