#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrSqlScriptFile.h"

#include <QList>

class ZrVersion;

// A source of update scripts.
class ZRSQLDATABASESCRIPT_EXPORT ZrSqlScriptFiles
{
public:
    ZrSqlScriptFiles() = default;
    ZrSqlScriptFiles(const ZrSqlScriptFiles &) = default;
    ZrSqlScriptFiles &operator=(const ZrSqlScriptFiles &) = default;
    virtual ~ZrSqlScriptFiles();

    virtual QList<ZrSqlScriptFile> all() const = 0;
    // The scripts whose version is at most the limit.
    virtual QList<ZrSqlScriptFile> upTo(const ZrVersion &limit) const = 0;
};
