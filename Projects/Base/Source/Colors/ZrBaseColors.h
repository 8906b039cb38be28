#pragma once

#include "ZrBaseExport.h"

#include <QColor>
#include <QList>

// A user's palette of base colours, in palette order.
class ZRBASE_EXPORT ZrBaseColors
{
public:
    ZrBaseColors() = default;
    ZrBaseColors(const ZrBaseColors &) = default;
    ZrBaseColors &operator=(const ZrBaseColors &) = default;
    virtual ~ZrBaseColors();

    virtual QList<QColor> asList() const = 0;
};
