/*
 * Describes a table by field ids and answers which columns they stand for. The constructor merges
 * the three kinds of field that have a column into namedFields, which serves single lookups, while
 * the name lists walk the separate maps. One-to-many fields have no column and so stay out of
 * both.
 */
#include "ZrSqlEntityStructure.h"

namespace {

// "a0" and "id" give "a0.id"; an empty alias leaves "id".
QString qualified(const QString &alias, const QString &name)
{
    return alias.isEmpty() ? name : QStringLiteral("%1.%2").arg(alias, name);
}

// Works for any map whose fields have a name; std::map yields them by ascending id, not in the
// order they were declared.
template <class Fields>
void appendNames(QStringList &names, const Fields &fields, const QString &alias)
{
    for (const auto &field : fields)
        names.append(qualified(alias, field.second.name));
}

} // namespace

ZrSqlEntityStructure::ZrSqlEntityStructure(const QString &aTableName,
                                           const std::map<int, const ZrSqlEntityIdField> &aIdFields,
                                           const std::map<int, const ZrSqlEntityDataField> &aDataFields,
                                           const std::map<int, const ZrSqlEntityOneToOneField> &aOneToOneFields,
                                           const std::map<int, const ZrSqlEntityOneToManyField> &aOneToManyFields)
    : tableName(aTableName)
    , idFields(aIdFields)
    , dataFields(aDataFields)
    , oneToOneFields(aOneToOneFields)
    , oneToManyFields(aOneToManyFields)
{
    // emplace keeps an earlier entry: id fields win over data fields, data over one-to-one.
    for (const auto &field : idFields)
        namedFields.emplace(field.first, std::make_pair(field.second.name, field.second.nameUpper));
    for (const auto &field : dataFields)
        namedFields.emplace(field.first, std::make_pair(field.second.name, field.second.nameUpper));
    for (const auto &field : oneToOneFields)
        namedFields.emplace(field.first, std::make_pair(field.second.name, field.second.nameUpper));
}

// A null QString means that the id has no column, which includes one-to-many ids.
QString ZrSqlEntityStructure::fieldName(int aFieldId) const
{
    const auto found = namedFields.find(aFieldId);
    return found == namedFields.end() ? QString() : found->second.first;
}

QString ZrSqlEntityStructure::fieldNameUpper(int aFieldId) const
{
    const auto found = namedFields.find(aFieldId);
    return found == namedFields.end() ? QString() : found->second.second;
}

// Id fields come first, then data fields, then one-to-one fields, each group by ascending id.
QStringList ZrSqlEntityStructure::fieldNames(const QString &aAlias) const
{
    QStringList names;
    appendNames(names, idFields, aAlias);
    appendNames(names, dataFields, aAlias);
    appendNames(names, oneToOneFields, aAlias);
    return names;
}

// Follows the order of aFieldIds and repeats duplicates. Unknown and one-to-many ids are skipped,
// so the result can be shorter than the request.
QStringList ZrSqlEntityStructure::fieldNames(const QString &aAlias, const QList<int> &aFieldIds) const
{
    QStringList names;
    for (const int id : aFieldIds) {
        // The kinds are tried in the same order of precedence as in the constructor.
        if (const auto idField = idFields.find(id); idField != idFields.end())
            names.append(qualified(aAlias, idField->second.name));
        else if (const auto dataField = dataFields.find(id); dataField != dataFields.end())
            names.append(qualified(aAlias, dataField->second.name));
        else if (const auto oneToOne = oneToOneFields.find(id); oneToOne != oneToOneFields.end())
            names.append(qualified(aAlias, oneToOne->second.name));
    }
    return names;
}

QStringList ZrSqlEntityStructure::oneToOnefieldNames(int aFieldId, const QString &aAlias) const
{
    // at throws std::out_of_range when the id is not a one-to-one field.
    const ZrSqlEntityOneToOneField &field = oneToOneFields.at(aFieldId);
    const QString prefix = fieldName(aFieldId);
    QStringList names;
    // Asks for bare names, since the alias and prefix are added below. The target's own one-to-one
    // fields appear as columns and are not followed further.
    for (const QString &name : field.targetStructure->fieldNames(QString())) {
        // Alias "a1", target column "city" and field "address" give "a1.city as address_city",
        // which keeps joined columns apart from equally named ones of the main table.
        names.append(aAlias.isEmpty() ? name : QStringLiteral("%1.%2 as %3_%2").arg(aAlias, name, prefix));
    }
    return names;
}

bool ZrSqlEntityStructure::hasIdField(int aFieldId) const
{
    return idFields.count(aFieldId) != 0;
}

bool ZrSqlEntityStructure::hasDataField(int aFieldId) const
{
    return dataFields.count(aFieldId) != 0;
}

bool ZrSqlEntityStructure::hasOneToOneField(int aFieldId) const
{
    return oneToOneFields.count(aFieldId) != 0;
}

bool ZrSqlEntityStructure::hasOneToManyField(int aFieldId) const
{
    return oneToManyFields.count(aFieldId) != 0;
}

// True for a one-to-many id too, although fieldName gives a null QString for it.
bool ZrSqlEntityStructure::hasField(int aFieldId) const
{
    return namedFields.count(aFieldId) != 0 || hasOneToManyField(aFieldId);
}

// Asks for fields with a column, so a structure of one-to-many fields alone gives false.
bool ZrSqlEntityStructure::hasFields() const
{
    return !namedFields.empty();
}
