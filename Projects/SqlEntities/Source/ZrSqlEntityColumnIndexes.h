#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

class ZrSqlEntityStructure;
class ZrSqlRecord;

// Where the fields of one structure stand in the rows of one select, and below it the same for
// each one-to-one target: the answers of getIndexForFieldNameUpper, asked once through the
// record views the row mapping would use. Valid for every row with the same column names.
class ZrSqlEntityColumnIndexes
{
public:
    static std::shared_ptr<const ZrSqlEntityColumnIndexes> Create(const std::shared_ptr<ZrSqlRecord> &aView,
                                                                  const ZrSqlEntityStructure &aStructure);

    // The column of the field's upper-case name; a field id without a name has the column of
    // the empty name, as by name. -1 where the row has no such column.
    int indexOf(int aFieldId) const;
    // The indexes of a one-to-one field's target; the null pointer for other ids.
    std::shared_ptr<const ZrSqlEntityColumnIndexes> target(int aFieldId) const;

private:
    std::vector<std::pair<int, int>> indexes;
    int unnamedIndex = -1;
    std::map<int, std::shared_ptr<const ZrSqlEntityColumnIndexes>> targets;
};
