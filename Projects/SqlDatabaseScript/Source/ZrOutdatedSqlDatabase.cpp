/*
 * Compares the scripts on offer with the versions a database has recorded and returns those not
 * yet recorded. missingScriptFiles() takes the candidates up to the target, sorts them by version,
 * reads the recorded versions of that span, and looks up each candidate among them. Both shared
 * objects must be set when it runs.
 */
#include "ZrOutdatedSqlDatabase.h"

#include "ZrSqlDatabaseVersions.h"
#include "ZrSqlScriptFiles.h"
#include "ZrVersion.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Both sorts and the binary search share this order; lower_bound gives wrong answers on a list
// sorted by another one.
bool isBelow(const ZrVersion &left, const ZrVersion &right)
{
    return left.compare(right) < 0;
}

} // namespace

ZrOutdatedSqlDatabase::ZrOutdatedSqlDatabase(const std::shared_ptr<ZrSqlScriptFiles> &scripts,
                                             const std::shared_ptr<ZrSqlDatabaseVersions> &versions)
    : m_scripts(scripts)
    , m_versions(versions)
{
}

ZrOutdatedSqlDatabase::ZrOutdatedSqlDatabase(const ZrOutdatedSqlDatabase &other) = default;
ZrOutdatedSqlDatabase::ZrOutdatedSqlDatabase(ZrOutdatedSqlDatabase &&other) noexcept = default;
ZrOutdatedSqlDatabase &ZrOutdatedSqlDatabase::operator=(const ZrOutdatedSqlDatabase &other) = default;
ZrOutdatedSqlDatabase &ZrOutdatedSqlDatabase::operator=(ZrOutdatedSqlDatabase &&other) noexcept = default;
ZrOutdatedSqlDatabase::~ZrOutdatedSqlDatabase() = default;

std::shared_ptr<ZrOutdatedSqlDatabase>
ZrOutdatedSqlDatabase::New(const std::shared_ptr<ZrSqlScriptFiles> &scripts,
                           const std::shared_ptr<ZrSqlDatabaseVersions> &versions)
{
    return std::make_shared<ZrOutdatedSqlDatabase>(scripts, versions);
}

QList<ZrSqlScriptFile> ZrOutdatedSqlDatabase::missingScriptFiles(const ZrVersion &target) const
{
    const QList<ZrSqlScriptFile> scripts = m_scripts->upTo(target);
    if (scripts.isEmpty())
        return {};

    // Scripts run in the order returned, so a listing whose name order differs from the
    // version order must neither run a lower version late nor hide a recorded one.
    std::vector<std::pair<ZrVersion, ZrSqlScriptFile>> candidates;
    candidates.reserve(size_t(scripts.size()));
    // Each version is read from its script once here and kept beside it, so sorting and searching
    // need not ask again.
    for (const ZrSqlScriptFile &script : scripts)
        candidates.emplace_back(script.version(), script);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto &left, const auto &right) { return isBelow(left.first, right.first); });

    // Only after the sort is the front candidate the lowest version; the early return above
    // ensures that there is one.
    const QList<ZrVersion> recordedList = m_versions->between(candidates.front().first, target);
    std::vector<ZrVersion> recorded(recordedList.cbegin(), recordedList.cend());
    // The table's order of NULL or negative columns need not be that of the versions read.
    std::sort(recorded.begin(), recorded.end(), isBelow);

    QList<ZrSqlScriptFile> missing;
    for (const auto &candidate : candidates) {
        // Finds the first recorded version not below the candidate. With 1 and 3 recorded,
        // candidate 2 lands on 3, which differs, so its script is missing; candidate 4 lands on
        // the end, which must be tested before found is dereferenced.
        const auto found = std::lower_bound(recorded.cbegin(), recorded.cend(), candidate.first, isBelow);
        if (found == recorded.cend() || found->compare(candidate.first) != 0)
            missing.append(candidate.second);
    }
    return missing;
}
