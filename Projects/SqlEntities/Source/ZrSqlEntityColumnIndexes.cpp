/*
 * Resolves the column positions of a structure's fields ahead of row mapping. Create collects the
 * field ids, looks up each name in the record view, then calls itself for the one-to-one targets
 * through a prefixed view, which gives a tree shaped like the structures. indexOf and target then
 * answer from that tree without name lookups.
 */
#include "ZrSqlEntityColumnIndexes.h"

#include "ZrPrefixedSqlRecord.h"
#include "ZrSqlEntityStructure.h"
#include "ZrSqlRecord.h"

#include <algorithm>
#include <set>

std::shared_ptr<const ZrSqlEntityColumnIndexes>
ZrSqlEntityColumnIndexes::Create(const std::shared_ptr<ZrSqlRecord> &aView, const ZrSqlEntityStructure &aStructure)
{
    auto columns = std::make_shared<ZrSqlEntityColumnIndexes>();
    // A set both sorts the ids and drops repeats across the three field groups.
    std::set<int> named;
    for (const auto &field : aStructure.idFields)
        named.insert(field.first);
    for (const auto &field : aStructure.dataFields)
        named.insert(field.first);
    for (const auto &field : aStructure.oneToOneFields)
        named.insert(field.first);
    // Ascending, for the binary search of indexOf.
    for (const int fieldId : named)
        columns->indexes.emplace_back(fieldId, aView->getIndexForFieldNameUpper(aStructure.fieldNameUpper(fieldId)));
    columns->unnamedIndex = aView->getIndexForFieldNameUpper(QString());
    for (const auto &field : aStructure.oneToOneFields) {
        if (field.second.targetStructure) {
            // A field named "owner" gives the prefix "OWNER_", so the target's "NAME" is looked up
            // as "OWNER_NAME". The recursion stops at structures without one-to-one targets.
            columns->targets.emplace(field.first,
                                     Create(ZrPrefixedSqlRecord::Create(field.second.name + QLatin1Char('_'), aView),
                                            *field.second.targetStructure));
        }
    }
    return columns;
}

int ZrSqlEntityColumnIndexes::indexOf(int aFieldId) const
{
    // Finds the first entry whose id is not below aFieldId, which may be a larger one: with ids 1,
    // 3, 5, asking for 4 lands on 5, hence the equality test below.
    const auto found = std::lower_bound(indexes.cbegin(), indexes.cend(), aFieldId,
                                        [](const std::pair<int, int> &entry, int id) { return entry.first < id; });
    return found != indexes.cend() && found->first == aFieldId ? found->second : unnamedIndex;
}

std::shared_ptr<const ZrSqlEntityColumnIndexes> ZrSqlEntityColumnIndexes::target(int aFieldId) const
{
    const auto found = targets.find(aFieldId);
    return found == targets.end() ? nullptr : found->second;
}
