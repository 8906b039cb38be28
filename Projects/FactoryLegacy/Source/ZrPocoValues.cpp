#include "ZrPocoValues.h"

#include "ZrEntityRow.h"
#include "ZrPoco.h"

namespace ZrPocoValues {

const ZrSqlVariant &valueOf(const ZrPoco &poco, const QString &key)
{
    static const ZrSqlVariant null;
    // The object keeps the row alive past this call.
    const ZrEntityRow *row = poco.row().get();
    return row ? row->valueForKey(key) : null;
}

void setValue(const ZrPoco &poco, const QString &key, const ZrSqlVariant &value)
{
    if (const std::shared_ptr<ZrEntityRow> row = poco.row())
        row->setValueForKey(key, value);
}

} // namespace ZrPocoValues
