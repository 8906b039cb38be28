#pragma once

#include "ZrControlsExport.h"

#include <QXmlStreamReader>

#include <functional>

class QRect;

// Reads the elements of ZrSettingsXmlWriter back: each operator seeks the next element of its
// name from the current token on. None found up to the end raises a custom error on the reader
// and leaves the target as it was.
class ZRCONTROLS_EXPORT ZrSettingsXmlReader : public QXmlStreamReader
{
public:
    explicit ZrSettingsXmlReader(const QString &xml);

    ZrSettingsXmlReader &operator>>(QRect &rect);
    ZrSettingsXmlReader &operator>>(Qt::WindowState &state);

private:
    void seek(const QString &name, const std::function<void()> &read);
};
