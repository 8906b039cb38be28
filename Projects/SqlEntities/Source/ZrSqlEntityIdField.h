#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QString>

#include <optional>

// A key column of an entity structure, optionally with the sequence that supplies new ids.
struct ZRSQLENTITIES_EXPORT ZrSqlEntityIdField
{
    explicit ZrSqlEntityIdField(const QString &aName);
    ZrSqlEntityIdField(const QString &aName, const QString &aSequence);
    ZrSqlEntityIdField(const QString &aName, const std::optional<QString> &aSequence);

    QString name;
    QString nameUpper;
    std::optional<QString> sequence;
};
