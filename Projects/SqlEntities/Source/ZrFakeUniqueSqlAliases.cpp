/*
 * Serves aliases from a preset list, removing each one as it is handed out.
 */
#include "ZrFakeUniqueSqlAliases.h"

#include <stdexcept>

ZrFakeUniqueSqlAliases::ZrFakeUniqueSqlAliases(const QStringList &aAliases)
    : pendingAliases(aAliases)
{
}

ZrFakeUniqueSqlAliases::~ZrFakeUniqueSqlAliases() = default;

QString ZrFakeUniqueSqlAliases::next()
{
    // Tested first because takeFirst needs a non-empty list.
    if (pendingAliases.isEmpty())
        throw std::out_of_range("No alias left");
    return pendingAliases.takeFirst();
}
