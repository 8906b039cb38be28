#pragma once

#include "ZrSqlFieldInfo.h"

#include <QList>
#include <QMetaType>
#include <QString>

// One column of a data list: the filter's field expression, "<table>.<column>", the column's
// name, its caption, its state bits and the column it shows (-1: none).
struct ZrSqlGeneratorField
{
    QString field;
    QString qualifiedName;
    QString columnName;
    QString displayHeader;
    QFlags<ZrSqlFieldState> state;
    int ref = -1;
};

Q_DECLARE_METATYPE(ZrSqlGeneratorField)
