#pragma once

// What the generated table classes read and write through: their object's row by column name.

#include "ZrFactoryLegacyExport.h"
#include "ZrSqlVariant.h"

#include <QString>

class ZrPoco;

namespace ZrPocoValues {

// The row's value under key; the null value when the object has no row.
ZRFACTORYLEGACY_EXPORT const ZrSqlVariant &valueOf(const ZrPoco &poco, const QString &key);
// The row's validating write; nothing when the object has no row.
ZRFACTORYLEGACY_EXPORT void setValue(const ZrPoco &poco, const QString &key, const ZrSqlVariant &value);

} // namespace ZrPocoValues
