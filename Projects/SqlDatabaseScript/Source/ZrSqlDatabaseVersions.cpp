/*
 * Defines the defaulted destructor of ZrSqlDatabaseVersions outside its header.
 */
#include "ZrSqlDatabaseVersions.h"

ZrSqlDatabaseVersions::~ZrSqlDatabaseVersions() = default;
