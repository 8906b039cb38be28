#pragma once

#include "ZrSqlDatabaseExport.h"

#include <QFlags>
#include <QString>

// Bits of a select field; their meaning belongs to the filters' users (they test 1 and 2).
enum ZrSqlFieldState : int {};
Q_DECLARE_FLAGS(ZrSqlFieldStates, ZrSqlFieldState)
Q_DECLARE_OPERATORS_FOR_FLAGS(ZrSqlFieldStates)

// One field of a filter's select list: the expression as written there, and its state bits.
class ZRSQLDATABASE_EXPORT ZrSqlFieldInfo
{
public:
    ZrSqlFieldInfo(const QString &name = QString(), QFlags<ZrSqlFieldState> state = QFlag(2))
        : name(name), state(state)
    {
    }

    QString name;
    QFlags<ZrSqlFieldState> state;
};
