#pragma once

#include "ZrFactoryLegacyExport.h"

#include <QStringView>
#include <QVector>

#include <memory>

class ZrColumn;

// A table's columns in the order they were appended, with lookup by name without regard to
// case. Copies share the column objects. An index outside its range throws std::out_of_range.
class ZRFACTORYLEGACY_EXPORT ZrEntityColumns
{
public:
    ZrEntityColumns();
    ZrEntityColumns(const ZrEntityColumns &other);
    ZrEntityColumns &operator=(const ZrEntityColumns &other);
    ~ZrEntityColumns();

    static std::shared_ptr<ZrEntityColumns> create();
    // A list of its own over the same column objects; other must not be empty.
    static std::shared_ptr<ZrEntityColumns> create(const std::shared_ptr<ZrEntityColumns> &other);

    // The new column's index.
    int append(std::shared_ptr<ZrColumn> column);
    // index in 0..count().
    void insert(std::shared_ptr<ZrColumn> column, int index);
    void remove(int index);
    int count() const;

    const std::shared_ptr<ZrColumn> &columnAt(int index) const;
    const std::shared_ptr<ZrColumn> &operator[](int index) const;

    // The first column whose name equals key ignoring case; empty when there is none.
    std::shared_ptr<ZrColumn> columnByKey(QStringView key) const;
    // The index of columnByKey's column (its first occurrence), -1 when there is none.
    int indexByKey(QStringView key) const;

    const std::shared_ptr<ZrColumn> *constBegin() const;
    const std::shared_ptr<ZrColumn> *constEnd() const;

private:
    void check(int index, int size, const char *function) const;

    QVector<std::shared_ptr<ZrColumn>> m_columns;
};
