#pragma once

#include "ZrFactoryLegacyExport.h"
#include "ZrSqlVariant.h"

#include <QString>

#include <functional>
#include <memory>

class ZrEntityColumns;
class ZrEntityInfo;
class ZrEntityRow;

// The base of the generated table classes: one table description bound to one row. Copies
// share both. Each row takes one set-value and one invalid-value callback through a POCO.
class ZRFACTORYLEGACY_EXPORT ZrPoco
{
public:
    using Callback = std::function<void(const QString &, const ZrSqlVariant &)>;

    // A new entity over columns (a new empty list for an empty pointer) and a new empty row.
    ZrPoco(const std::shared_ptr<ZrEntityColumns> &columns = std::shared_ptr<ZrEntityColumns>());
    // The row is a copy of row, callbacks included.
    ZrPoco(const ZrEntityRow &row, const std::shared_ptr<ZrEntityColumns> &columns);
    ZrPoco(const ZrPoco &other);
    ZrPoco &operator=(const ZrPoco &other);
    virtual ~ZrPoco();

    virtual std::shared_ptr<ZrPoco> copyEmpty();

    std::shared_ptr<ZrEntityInfo> entity() const;
    std::shared_ptr<ZrEntityRow> row() const;
    void setRow(const std::shared_ptr<ZrEntityRow> &row);

    void clear();
    // The values as debug messages between two banner lines; passwords are masked.
    void dump();

    Callback getCallbackForSetValueForKey() const;
    Callback getCallbackForSetValueForKeyIsInvalid() const;
    // Both throw a std::exception when the row already has a callback of the kind (the set-value
    // one only for a non-empty callback, so an empty one removes it).
    void setValueForKeyCallback(Callback callback);
    void setValueForKeyValueIsInvalidCallback(Callback callback);

private:
    std::shared_ptr<ZrEntityInfo> m_entity;
    std::shared_ptr<ZrEntityRow> m_row;
};
