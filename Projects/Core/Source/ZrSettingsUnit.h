#pragma once

#include "ZrCoreExport.h"

#include <QString>
#include <QVariant>

// One key=value line of an INI section, with the comment after its last ";".
struct ZRCORE_EXPORT ZrSettingsUnit
{
    ZrSettingsUnit(const QString &key, const QVariant &value, const QString &comment)
        : key(key)
        , comment(comment)
        , value(value)
    { }

    QString key;
    QString comment;
    QVariant value;
};
