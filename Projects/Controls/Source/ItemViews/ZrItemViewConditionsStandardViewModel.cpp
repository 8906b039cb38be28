/*
 * Holds the search term and announces new filter data only when it changes.
 */
#include "ZrItemViewConditionsStandardViewModel.h"

ZrItemViewConditionsStandardViewModel::ZrItemViewConditionsStandardViewModel(QObject *parent)
    : ZrItemViewConditionsViewModel(parent)
{
}

QString ZrItemViewConditionsStandardViewModel::searchTerm() const
{
    return m_searchTerm;
}

void ZrItemViewConditionsStandardViewModel::setSearchTerm(QString searchTerm)
{
    if (searchTerm == m_searchTerm)
        return;
    // Stored first, since updateFilter() calls filterData(), whose override may read searchTerm().
    m_searchTerm = searchTerm;
    updateFilter();
}
