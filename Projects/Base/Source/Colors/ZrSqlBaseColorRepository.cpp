/*
 * Reads one user's base colours: asList binds the shared builder to the repository's database,
 * selects that user's sys_basecolors rows and converts the stored integers to QColor. Its field
 * numbers 1, 2 and 3 are those SqlBaseColorStructure assigns, so both must change together.
 */
#include "ZrSqlBaseColorRepository.h"

#include "TheEntity.h"
#include "ZrColorHelpers.h"
#include "ZrSqlEntities.h"
#include "ZrSqlEntitiesBuilder.h"
#include "ZrSqlEntityResult.h"
#include "ZrSqlEntityStructureBuilder.h"

namespace {

const ZrSqlEntitiesBuilder baseColorBuilder = ZrSqlEntitiesBuilder::For(SqlBaseColorStructure());

} // namespace

ZrBaseColors::~ZrBaseColors() = default;

std::shared_ptr<const ZrSqlEntityStructure> SqlBaseColorStructure()
{
    // Static inside the function, so it exists as soon as baseColorBuilder asks for it during
    // static initialisation.
    static const std::shared_ptr<const ZrSqlEntityStructure> structure =
        ZrSqlEntityStructureBuilder::ForTable(QStringLiteral("sys_basecolors"))
            .withId(0, QStringLiteral("id"), QString())
            .withData(1, QStringLiteral("userid"))
            .withData(2, QStringLiteral("colorid"))
            .withData(3, QStringLiteral("colorval"))
            .build();
    return structure;
}

ZrSqlBaseColorRepository::ZrSqlBaseColorRepository(const std::shared_ptr<ZrSqlEntityDatabase> &aDatabase,
                                                   int aUserId)
    : database(aDatabase), userId(aUserId)
{
}

ZrSqlBaseColorRepository::~ZrSqlBaseColorRepository() = default;

QList<QColor> ZrSqlBaseColorRepository::asList() const
{
    const auto entities = baseColorBuilder.withDatabase(database).build();
    const ZrSqlEntityFieldConditions conditions = TheEntity().where(1).is(QVariant(userId));
    QList<QColor> colors;
    // List positions follow the order of colorid, not its value: ids 1, 2 and 5 land at 0, 1 and
    // 2.
    for (const auto &row : entities->selectMany(conditions, ZrSqlEntitySortCondition(2, Qt::AscendingOrder)))
        colors.append(ConvertToQColor(row->value(3).toInt()));
    return colors;
}
