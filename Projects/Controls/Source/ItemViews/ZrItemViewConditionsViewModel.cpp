/*
 * Asks the subclass for its current sort or filter value and emits it, without comparing it to the
 * previous one.
 */
#include "ZrItemViewConditionsViewModel.h"

ZrItemViewConditionsViewModel::ZrItemViewConditionsViewModel(QObject *parent)
    : QObject(parent)
{
}

void ZrItemViewConditionsViewModel::updateFilter()
{
    emit filterChanged(filterData());
}

void ZrItemViewConditionsViewModel::updateSort()
{
    emit sortChanged(sortData());
}
