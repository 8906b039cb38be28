/*
 * Turns the two calls about the data connection into signals for whoever is connected.
 */
#include "ZrGlobalDatabase.h"

template class ZrSingleton<ZrGlobalDatabase>;

ZrGlobalDatabase::ZrGlobalDatabase() = default;

ZrGlobalDatabase::~ZrGlobalDatabase() = default;

void ZrGlobalDatabase::connectData1()
{
    emit dataConnectionCreated();
}

void ZrGlobalDatabase::disconnectData1()
{
    emit dataConnectionRemoved();
}
