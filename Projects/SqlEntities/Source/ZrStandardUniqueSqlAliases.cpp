/*
 * Forms each alias from a running counter, beginning with a0.
 */
#include "ZrStandardUniqueSqlAliases.h"

ZrStandardUniqueSqlAliases::~ZrStandardUniqueSqlAliases() = default;

QString ZrStandardUniqueSqlAliases::next()
{
    return QStringLiteral("a%1").arg(counter++);
}
