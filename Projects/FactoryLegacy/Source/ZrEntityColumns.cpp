/*
 * Keeps shared column pointers in a vector and finds them by position or by name. Positional
 * access passes through check first, which turns a bad index into an exception before the vector
 * is touched. Name lookups scan from the front, so the earliest match wins among duplicates.
 */
#include "ZrEntityColumns.h"

#include "ZrColumn.h"

#include <QString>

#include <stdexcept>
#include <string>

ZrEntityColumns::ZrEntityColumns() = default;
ZrEntityColumns::ZrEntityColumns(const ZrEntityColumns &other) = default;
ZrEntityColumns &ZrEntityColumns::operator=(const ZrEntityColumns &other) = default;
ZrEntityColumns::~ZrEntityColumns() = default;

std::shared_ptr<ZrEntityColumns> ZrEntityColumns::create()
{
    return std::make_shared<ZrEntityColumns>();
}

std::shared_ptr<ZrEntityColumns> ZrEntityColumns::create(const std::shared_ptr<ZrEntityColumns> &other)
{
    return std::make_shared<ZrEntityColumns>(*other);
}

int ZrEntityColumns::append(std::shared_ptr<ZrColumn> column)
{
    m_columns.append(std::move(column));
    return m_columns.size() - 1;
}

void ZrEntityColumns::insert(std::shared_ptr<ZrColumn> column, int index)
{
    // The extra one admits the position just past the end: with three columns, index 3 appends.
    check(index, m_columns.size() + 1, "ZrEntityColumns::insert");
    m_columns.insert(index, std::move(column));
}

void ZrEntityColumns::remove(int index)
{
    check(index, m_columns.size(), "ZrEntityColumns::remove");
    m_columns.remove(index);
}

int ZrEntityColumns::count() const
{
    return m_columns.size();
}

const std::shared_ptr<ZrColumn> &ZrEntityColumns::columnAt(int index) const
{
    check(index, m_columns.size(), "ZrEntityColumns::columnAt");
    return m_columns.at(index);
}

const std::shared_ptr<ZrColumn> &ZrEntityColumns::operator[](int index) const
{
    return columnAt(index);
}

std::shared_ptr<ZrColumn> ZrEntityColumns::columnByKey(QStringView key) const
{
    for (const std::shared_ptr<ZrColumn> &column : m_columns) {
        // Empty pointers can be stored, so they are skipped here instead of being dereferenced.
        if (column && QStringView(column->getName()).compare(key, Qt::CaseInsensitive) == 0)
            return column;
    }
    return {};
}

int ZrEntityColumns::indexByKey(QStringView key) const
{
    const std::shared_ptr<ZrColumn> column = columnByKey(key);
    if (!column)
        return -1;
    for (int i = 0; i < m_columns.size(); ++i) {
        // Compares pointers, not names, to find the very object columnByKey chose.
        if (m_columns.at(i) == column)
            return i;
    }
    return -1;
}

// The pointers go stale once the list is changed, so do not append, insert or remove during a loop
// over them.
const std::shared_ptr<ZrColumn> *ZrEntityColumns::constBegin() const
{
    return m_columns.constData();
}

const std::shared_ptr<ZrColumn> *ZrEntityColumns::constEnd() const
{
    return m_columns.constData() + m_columns.size();
}

void ZrEntityColumns::check(int index, int size, const char *function) const
{
    // size is the number of allowed indexes: index 5 with size 3 reports "index 5 outside 0..2".
    if (index < 0 || index >= size)
        throw std::out_of_range(std::string(function) + ": index " + std::to_string(index) + " outside 0.."
                                + std::to_string(size - 1));
}
