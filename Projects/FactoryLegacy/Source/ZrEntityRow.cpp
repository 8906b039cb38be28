/*
 * Stores a row's values in a hash keyed by column name, next to the shared column list that gives
 * each value its type. Writes by index or by column all end in setValueForKey, which finds the
 * column, turns an empty text into null, converts, checks that nothing was lost, stores, and then
 * calls one of the two callbacks. Reads by index or column likewise end in valueForKey and never
 * convert.
 */
#include "ZrEntityRow.h"

#include "ZrColumn.h"
#include "ZrEntityColumns.h"

#include <cmath>

namespace {

// The value every read of an absent key refers to.
const ZrSqlVariant s_nullValue;

// Whether a text or blob reads as a number of the column's type.
bool isNumber(const ZrSqlVariant &value, ZrSqlType type)
{
    // Only the flag matters here; the parsed number is dropped. A Float column is tested with
    // toFloat, so a text such as "1e50" is refused because it is out of float range.
    bool ok = false;
    if (value.getType() == ZrSqlType::Blob)
        type == ZrSqlType::Float ? value.asData().toFloat(&ok) : value.asData().toDouble(&ok);
    else
        type == ZrSqlType::Float ? value.asString().toFloat(&ok) : value.asString().toDouble(&ok);
    return ok;
}

ZrSqlVariant converted(const ZrSqlVariant &value, ZrSqlType type)
{
    switch (type) {
    case ZrSqlType::Blob:
        return ZrSqlVariant(value.asData());
    case ZrSqlType::Date:
        return ZrSqlVariant(value.asDate());
    case ZrSqlType::Time:
        return ZrSqlVariant(value.asTime());
    case ZrSqlType::Timestamp:
        return ZrSqlVariant(value.asTimeStamp());
    case ZrSqlType::String:
        return ZrSqlVariant(value.asString());
    case ZrSqlType::Smallint:
        return ZrSqlVariant(value.asInt16(0));
    case ZrSqlType::Integer:
        return ZrSqlVariant(value.asInt32(0));
    case ZrSqlType::Largeint:
        return ZrSqlVariant(value.asInt64(0));
    case ZrSqlType::Float:
        return ZrSqlVariant(value.asFloat(0));
    case ZrSqlType::Double:
        return ZrSqlVariant(value.asDouble(0));
    // Returned unconverted, such a value still has a type other than the column's, and
    // setValueForKey refuses it for that.
    default:
        return value;
    }
}

// Whether the converted value still says what the given one said, in the column's terms.
bool survives(const ZrSqlVariant &stored, const ZrSqlVariant &given, ZrSqlType type)
{
    switch (type) {
    case ZrSqlType::Blob:
        return stored.asData() == given.asData();
    // Both sides are read in the column's precision, so a double 0.1 is accepted for a Float
    // column although the float holds fewer digits.
    case ZrSqlType::Float:
        return stored.asFloat(0) == given.asFloat(0);
    case ZrSqlType::Double:
        return stored.asDouble(0) == given.asDouble(0);
    default:
        // Comparing as text catches lost digits: "12.5" for an Integer column can at best become
        // 12, and "12" is not "12.5". For the same reason "007" is refused.
        return stored.asString() == given.asString();
    }
}

// Needed where no conversion takes place. After a conversion survives already refuses a NaN, since
// NaN is unequal to itself.
bool isNaN(const ZrSqlVariant &value)
{
    if (value.getType() == ZrSqlType::Float)
        return std::isnan(value.asFloat(0));
    if (value.getType() == ZrSqlType::Double)
        return std::isnan(value.asDouble(0));
    return false;
}

} // namespace

class ZrEntityRowPrivate
{
public:
    std::shared_ptr<ZrEntityColumns> columns;
    QHash<QString, ZrSqlVariant> values;
    ZrEntityRow::Callback setValueCallback;
    ZrEntityRow::Callback invalidValueCallback;
};

ZrEntityRow::ZrEntityRow(const std::shared_ptr<ZrEntityColumns> &columns)
    : d(std::make_unique<ZrEntityRowPrivate>())
{
    d->columns = columns ? columns : ZrEntityColumns::create();
}

// The copy has its own values and callbacks but shares the column list, so a column added to the
// list later appears in both rows.
ZrEntityRow::ZrEntityRow(const ZrEntityRow &other)
    : d(std::make_unique<ZrEntityRowPrivate>(*other.d))
{
}

ZrEntityRow &ZrEntityRow::operator=(const ZrEntityRow &other)
{
    if (this != &other)
        *d = *other.d;
    return *this;
}

ZrEntityRow::~ZrEntityRow() = default;

std::shared_ptr<ZrEntityRow> ZrEntityRow::create(const std::shared_ptr<ZrEntityColumns> &columns)
{
    return std::make_shared<ZrEntityRow>(columns);
}

void ZrEntityRow::setValueForKey(const QString &key, const ZrSqlVariant &value)
{
    const std::shared_ptr<ZrColumn> column = d->columns->columnByKey(key);
    if (!column)
        return;
    const ZrSqlType type = column->getType();
    // Relies on the order of the enumeration. For a column type outside this range each write is
    // refused, even a null.
    const bool known = type >= ZrSqlType::Blob && type <= ZrSqlType::Double;

    // Work goes on in a copy, because both the check in survives and the invalid-value callback
    // need the value as it was given.
    ZrSqlVariant stored = value;
    if (stored.getType() == ZrSqlType::String && stored.asString().isEmpty())
        stored.setNull();
    bool accepted = known;
    // Null skips conversion and check, so it is accepted by a column of any known type.
    if (accepted && !stored.isNull()) {
        if (stored.getType() == type) {
            // Nothing converted: the value survives unless it is no number at all.
            accepted = !isNaN(stored);
        } else {
            // A text that is no number would read as 0 on both sides of the test.
            if ((type == ZrSqlType::Float || type == ZrSqlType::Double)
                && (stored.getType() == ZrSqlType::String || stored.getType() == ZrSqlType::Blob) && !isNumber(stored, type))
                accepted = false;
            else {
                stored = converted(stored, type);
                // The type is checked first, as a conversion may give back something other than
                // the column's type.
                accepted = stored.getType() == type && survives(stored, value, type);
            }
        }
    }
    // A refused write leaves the old value in place and does not reach the set-value callback.
    if (!accepted) {
        if (d->invalidValueCallback)
            d->invalidValueCallback(key, value);
        return;
    }

    const QString &name = column->getName();
    // Writing an equal value again ends without a callback. The first write to a column does call
    // it, even for null, because there is no entry yet to compare with.
    auto found = d->values.find(name);
    if (found == d->values.end())
        d->values.insert(name, stored);
    else if (*found == stored)
        return;
    else
        *found = stored;
    // Called after the store, so a callback that reads the row sees the new value.
    if (d->setValueCallback)
        d->setValueCallback(name, stored);
}

// The column only lends its name: the type used for conversion is that of the row's own column
// found under that name.
void ZrEntityRow::setValueForColumn(const std::shared_ptr<ZrColumn> &column, const ZrSqlVariant &value)
{
    if (column)
        setValueForKey(column->getName(), value);
}

void ZrEntityRow::setValueAt(int index, const ZrSqlVariant &value)
{
    if (index >= 0 && index < d->columns->count())
        setValueForColumn(d->columns->columnAt(index), value);
}

// The reference points into the row's hash, so copy the value if it must outlast a later write to
// the row.
const ZrSqlVariant &ZrEntityRow::valueForKey(const QString &key) const
{
    const auto found = d->values.constFind(key);
    return found == d->values.constEnd() ? s_nullValue : *found;
}

const ZrSqlVariant &ZrEntityRow::valueForColumn(const std::shared_ptr<ZrColumn> &column) const
{
    return column ? valueForKey(column->getName()) : s_nullValue;
}

const ZrSqlVariant &ZrEntityRow::valueAt(int index) const
{
    if (index < 0 || index >= d->columns->count())
        return s_nullValue;
    return valueForColumn(d->columns->columnAt(index));
}

const ZrSqlVariant &ZrEntityRow::operator[](int index) const
{
    return valueAt(index);
}

const QHash<QString, ZrSqlVariant> &ZrEntityRow::values() const
{
    return d->values;
}

void ZrEntityRow::clear()
{
    // Going through setValueAt keeps the entries, now null, and reports each column whose stored
    // value changes or is new.
    const ZrSqlVariant null;
    for (int i = 0; i < d->columns->count(); ++i)
        setValueAt(i, null);
}

// Replaces an earlier callback without asking; the limit of one callback is kept by ZrPoco, not
// here.
void ZrEntityRow::setValueForKeyCallback(Callback callback)
{
    d->setValueCallback = std::move(callback);
}

void ZrEntityRow::setValueForKeyValueIsInvalidCallback(Callback callback)
{
    d->invalidValueCallback = std::move(callback);
}

ZrEntityRow::Callback ZrEntityRow::getCallbackForSetValueForKey() const
{
    return d->setValueCallback;
}

ZrEntityRow::Callback ZrEntityRow::getCallbackForSetValueForKeyIsInvalid() const
{
    return d->invalidValueCallback;
}
