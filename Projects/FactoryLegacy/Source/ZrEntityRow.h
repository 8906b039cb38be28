#pragma once

#include "ZrFactoryLegacyExport.h"
#include "ZrSqlVariant.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class ZrColumn;
class ZrEntityColumns;
class ZrEntityRowPrivate;

// One table row: values keyed by column name over a shared column list. Every write converts
// the value to its column's type and is refused (reported to the invalid-value callback only)
// when the conversion changes it; an accepted value is stored under the column's own name.
// Reads are exact by key and give one process-wide null value for a key the row lacks.
class ZRFACTORYLEGACY_EXPORT ZrEntityRow
{
public:
    using Callback = std::function<void(const QString &, const ZrSqlVariant &)>;

    // An empty pointer gives the row an empty column list.
    explicit ZrEntityRow(const std::shared_ptr<ZrEntityColumns> &columns);
    ZrEntityRow(const ZrEntityRow &other);
    ZrEntityRow &operator=(const ZrEntityRow &other);
    ~ZrEntityRow();

    static std::shared_ptr<ZrEntityRow> create(const std::shared_ptr<ZrEntityColumns> &columns);

    // The set-value callback gets the column's name and the stored value; the invalid-value
    // callback the key and the value as given. A key that names no column is ignored.
    void setValueForKey(const QString &key, const ZrSqlVariant &value);
    void setValueForColumn(const std::shared_ptr<ZrColumn> &column, const ZrSqlVariant &value);
    // Does nothing for an index outside the column list.
    void setValueAt(int index, const ZrSqlVariant &value);

    const ZrSqlVariant &valueForKey(const QString &key) const;
    const ZrSqlVariant &valueForColumn(const std::shared_ptr<ZrColumn> &column) const;
    // The null value for an index outside the column list.
    const ZrSqlVariant &valueAt(int index) const;
    const ZrSqlVariant &operator[](int index) const;
    const QHash<QString, ZrSqlVariant> &values() const;

    // Writes null to every column, in list order.
    void clear();

    void setValueForKeyCallback(Callback callback);
    void setValueForKeyValueIsInvalidCallback(Callback callback);
    Callback getCallbackForSetValueForKey() const;
    Callback getCallbackForSetValueForKeyIsInvalid() const;

private:
    std::unique_ptr<ZrEntityRowPrivate> d;
};
