/*
 * Lists, finds and removes workstations through the entity layer. Each method copies the shared
 * builder, binds the copy to m_database and queries through the result, where field 0 is the id.
 * Rows found are wrapped in ZrSqlWorkstation, which shares ownership of its row.
 */
#include "ZrSqlWorkstationRepository.h"

#include "TheEntity.h"
#include "ZrSqlEntities.h"
#include "ZrSqlEntitiesBuilder.h"
#include "ZrSqlWorkstation.h"

namespace {

// Holds only the table structure and no database; being const, it is copied before withDatabase()
// is applied.
const ZrSqlEntitiesBuilder workstationBuilder = ZrSqlEntitiesBuilder::For(SqlWorkstationStructure());

} // namespace

ZrSqlWorkstationRepository::ZrSqlWorkstationRepository(const std::shared_ptr<ZrSqlEntityDatabase> &database)
    : m_database(database)
{
}

ZrSqlWorkstationRepository::~ZrSqlWorkstationRepository() = default;

QList<std::shared_ptr<ZrWorkstation>> ZrSqlWorkstationRepository::allWorkstations() const
{
    const auto entities = ZrSqlEntitiesBuilder(workstationBuilder).withDatabase(m_database).build();
    QList<std::shared_ptr<ZrWorkstation>> workstations;
    // The empty conditions select every row.
    for (const auto &row : entities->selectMany({}, ZrSqlEntitySortCondition(0, Qt::AscendingOrder)))
        workstations.append(std::make_shared<ZrSqlWorkstation>(row));
    return workstations;
}

std::shared_ptr<ZrWorkstation> ZrSqlWorkstationRepository::workstation(int id) const
{
    const auto entities = ZrSqlEntitiesBuilder(workstationBuilder).withDatabase(m_database).build();
    const auto row = entities->selectOne(TheEntity().where(0).is(QVariant(id)));
    // Checks the result itself first and then the row it holds, as either can be empty.
    if (!row || !*row)
        return nullptr;
    return std::make_shared<ZrSqlWorkstation>(*row);
}

bool ZrSqlWorkstationRepository::removeWorkstation(int id) const
{
    const auto entities = ZrSqlEntitiesBuilder(workstationBuilder).withDatabase(m_database).build();
    const ZrSqlEntityFieldConditions conditions = TheEntity().where(0).is(QVariant(id));
    // Looks the row up first so that a missing id can be reported as false; the same conditions
    // then drive the removal.
    const auto row = entities->selectOne(conditions);
    if (!row || !*row)
        return false;
    entities->remove(conditions);
    return true;
}
