#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrUniqueSqlAliases.h"

#include <QStringList>

// Hands out a preset list of aliases, front first; std::out_of_range once it is used up.
class ZRSQLENTITIES_EXPORT ZrFakeUniqueSqlAliases : public ZrUniqueSqlAliases
{
public:
    explicit ZrFakeUniqueSqlAliases(const QStringList &aAliases);
    ZrFakeUniqueSqlAliases(const ZrFakeUniqueSqlAliases &) = default;
    ZrFakeUniqueSqlAliases(ZrFakeUniqueSqlAliases &&) = default;
    ZrFakeUniqueSqlAliases &operator=(const ZrFakeUniqueSqlAliases &) = default;
    ZrFakeUniqueSqlAliases &operator=(ZrFakeUniqueSqlAliases &&) = default;
    ~ZrFakeUniqueSqlAliases() override;

    QString next() override;

private:
    QStringList pendingAliases;
};
