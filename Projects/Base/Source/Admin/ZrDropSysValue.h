#pragma once

#include "ZrBaseExport.h"

#include <QString>

// What a value left behind by the last software update is, or which check to run on such values.
// 1 to 3 are also the enum of the contribution margin rows.
enum ZrDropSysSpecificationTyp : int {
    ContributionMargin1 = 1,
    ContributionMargin2 = 2,
    ContributionMargin3 = 3,
    AverageWage = 4,
    BusinessYearYear = 5,
    BusinessYearChangeDate = 6,
    CheckContributionMargins = 7,
    CheckAverageWage = 8,
    CheckBusinessYear = 9,
};

// An old value, as text, that the last update left behind.
class ZRBASE_EXPORT ZrDropSysSpecification
{
public:
    ZrDropSysSpecification() = default;
    ZrDropSysSpecification(const ZrDropSysSpecification &) = default;
    ZrDropSysSpecification(ZrDropSysSpecification &&) = default;
    ZrDropSysSpecification &operator=(const ZrDropSysSpecification &) = default;
    ZrDropSysSpecification &operator=(ZrDropSysSpecification &&) = default;
    ~ZrDropSysSpecification() = default;

    QString getValue() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }
    ZrDropSysSpecificationTyp getTyp() const
    {
        return static_cast<ZrDropSysSpecificationTyp>(m_typ);
    }
    void setTyp(ZrDropSysSpecificationTyp typ) { m_typ = typ; }

private:
    QString m_value;
    int m_typ = 0;
};
