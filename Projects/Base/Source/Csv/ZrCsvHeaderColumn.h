#pragma once

#include "ZrBaseExport.h"

#include <QString>

// One column of a CSV export: its name and whether its values are written quoted.
struct ZRBASE_EXPORT ZrCsvHeaderColumn
{
    QString name;
    bool isText = false;
};
