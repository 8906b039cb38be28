/*
 * Walks the user through values that an update could not carry over, one group per call of
 * execute. Each handler stops without a database or pending entries, puts defaults into the loaded
 * values and shows them in a modal window. The window's values are saved whether or not it was
 * accepted, but the old values are cleared only on acceptance. A cancelled run therefore stores
 * the defaults and leaves the old values in place.
 */
#include "ZrDropSysSpecificationCheck.h"

#include "ZrApplication.h"
#include "ZrDropSysSpecificationWinAw.h"
#include "ZrDropSysSpecificationWinBy.h"
#include "ZrDropSysSpecificationWinCm.h"
#include "ZrSqlAverageWageRepository.h"
#include "ZrSqlBusinessYearRepository.h"
#include "ZrSqlConnections.h"
#include "ZrSqlContributionMarginRepository.h"

#include <QDate>

ZrDropSysSpecificationCheck::ZrDropSysSpecificationCheck(QWidget *parent)
    : m_parent(parent)
{ }

void ZrDropSysSpecificationCheck::execute(ZrDropSysSpecificationTyp typ)
{
    switch (typ) {
    case CheckContributionMargins:
        manageContributionMargin();
        break;
    case CheckAverageWage:
        manageAverageWage();
        break;
    case CheckBusinessYear:
        manageBusinessYear();
        break;
    default:
        break;
    }
}

void ZrDropSysSpecificationCheck::manageAverageWage()
{
    ZrSqlDatabase *db = GetDatabaseData();
    if (!db)
        return;
    ZrSqlAverageWageRepository repository(db);
    const QList<ZrDropSysSpecification> list = repository.getDropSysSpecificationList();
    if (list.isEmpty())
        return;
    ZrAverageWage wage = repository.getAverageWage();
    wage.setPriceValue(20.5);
    // Only the first entry's old value is shown, since this group edits a single wage.
    ZrDropSysSpecificationWinAw window(wage, list.first().getValue(), nullptr);
    const bool accepted = window.execModal(m_parent, ZrBaseWindow::wpParentCenter);
    const int user = ZrGetUserId();
    // After a cancel averageWage() is still the prepared wage, so 20.5 is what gets stored.
    repository.saveAverageWage(window.averageWage(), user);
    if (accepted)
        repository.setOldValuesNull(user);
}

void ZrDropSysSpecificationCheck::manageBusinessYear()
{
    ZrSqlDatabase *db = GetDatabaseData();
    if (!db)
        return;
    ZrSqlBusinessYearRepository repository(db);
    const QList<ZrDropSysSpecification> list = repository.getDropSysSpecificationList();
    if (list.isEmpty())
        return;
    ZrBusinessYear year = repository.getBusinessYear();
    for (const ZrDropSysSpecification &entry : list) {
        // Only the parts named in the list get defaults. If just the year is pending, it becomes
        // the current year and the loaded change day and month stay; any other type sets them to 1
        // January.
        if (entry.getTyp() == BusinessYearYear) {
            year.setBusinessYear(QDate::currentDate().year());
        } else {
            year.setChangeDay(1);
            year.setChangeMonth(1);
        }
    }
    ZrDropSysSpecificationWinBy window(year, list, nullptr);
    const bool accepted = window.execModal(m_parent, ZrBaseWindow::wpParentCenter);
    const int user = ZrGetUserId();
    repository.saveBusinessYear(window.businessYear(), user);
    if (accepted)
        repository.setOldValuesNull(user);
}

void ZrDropSysSpecificationCheck::manageContributionMargin()
{
    ZrSqlDatabase *db = GetDatabaseData();
    if (!db)
        return;
    ZrSqlContributionMarginRepository repository(db);
    const QList<ZrDropSysSpecification> list = repository.getDropSysSpecificationList();
    if (list.isEmpty())
        return;
    QList<ZrAverageWage> margins = repository.getContributionMargins();
    for (const ZrDropSysSpecification &entry : list) {
        // Positions in the list; a position the list does not hold gets no default.
        const int position = static_cast<int>(entry.getTyp()) - 1;
        if (position < 0 || position >= margins.size())
            continue;
        static const double defaults[] = {12.24, 16.15, 19.52};
        margins[position].setPriceValue(defaults[position]);
    }
    ZrDropSysSpecificationWinCm window(margins, list, nullptr);
    const bool accepted = window.execModal(m_parent, ZrBaseWindow::wpParentCenter);
    const int user = ZrGetUserId();
    repository.saveContributionMargins(window.contributionMargins(), user);
    if (accepted) {
        // Old values are cleared type by type here, so only listed types are touched, including
        // those that got no default above.
        for (const ZrDropSysSpecification &entry : list)
            repository.setOldValuesNull(entry.getTyp(), user);
    }
}
