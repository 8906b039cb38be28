#pragma once

#include "ZrBaseExport.h"

#include <QStringList>

// The names of the ODBC data sources the driver manager knows (unixODBC: odbc.ini under
// $ODBCSYSINI and the user's $ODBCINI), in the order it delivers them; empty when there are none
// or the driver manager cannot be asked.
ZRBASE_EXPORT QStringList ZrOdbcEnumAvailableDsn();
