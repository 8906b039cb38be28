/*
 * Answers wildcard queries from a fixed list of entries, so code that lists a directory can run
 * without one. Each query compiles its filters, keeps the entries that match at least one of them,
 * and then sorts the copy if asked; the kept list itself never changes.
 */
#include "ZrFakeQueriableFileSystemDirectory.h"

#include <QRegExp>

#include <algorithm>
#include <vector>

ZrFakeQueriableFileSystemDirectory::ZrFakeQueriableFileSystemDirectory(const QList<QFileInfo> &entries)
    : m_entries(entries)
{
}

ZrFakeQueriableFileSystemDirectory::ZrFakeQueriableFileSystemDirectory(
    const ZrFakeQueriableFileSystemDirectory &other) = default;
ZrFakeQueriableFileSystemDirectory::ZrFakeQueriableFileSystemDirectory(
    ZrFakeQueriableFileSystemDirectory &&other) noexcept = default;
ZrFakeQueriableFileSystemDirectory &
ZrFakeQueriableFileSystemDirectory::operator=(const ZrFakeQueriableFileSystemDirectory &other) = default;
ZrFakeQueriableFileSystemDirectory &
ZrFakeQueriableFileSystemDirectory::operator=(ZrFakeQueriableFileSystemDirectory &&other) noexcept = default;
ZrFakeQueriableFileSystemDirectory::~ZrFakeQueriableFileSystemDirectory() = default;

std::shared_ptr<ZrQueriableFileSystemDirectory>
ZrFakeQueriableFileSystemDirectory::New(const QList<QFileInfo> &entries)
{
    return std::make_shared<ZrFakeQueriableFileSystemDirectory>(entries);
}

QList<QFileInfo> ZrFakeQueriableFileSystemDirectory::files(const QStringList &nameFilters,
                                                           QDir::SortFlags sort) const
{
    std::vector<QRegExp> patterns;
    // With no filters there are no patterns, and any_of over none is false, so the result is
    // empty.
    for (const QString &filter : nameFilters)
        patterns.emplace_back(filter, Qt::CaseInsensitive, QRegExp::Wildcard);

    QList<QFileInfo> result;
    for (const QFileInfo &entry : m_entries) {
        const QString name = entry.fileName();
        // exactMatch needs the whole name to fit: "*.sql" takes "a.SQL" but not "a.sql.bak".
        const bool matches = std::any_of(patterns.begin(), patterns.end(),
                                         [&name](const QRegExp &pattern) { return pattern.exactMatch(name); });
        if (matches)
            result.append(entry);
    }
    // Other flags, even QDir::Name combined with QDir::Reversed, leave the kept order. Names
    // compare as text, so "10.sql" comes before "9.sql".
    if (sort == QDir::SortFlags(QDir::Name)) {
        std::sort(result.begin(), result.end(),
                  [](const QFileInfo &left, const QFileInfo &right) { return left.fileName() < right.fileName(); });
    }
    return result;
}
