#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrVersion.h"

#include <QFileInfo>
#include <QList>
#include <QString>

// One database update script. Its version comes from the file name,
// "upd_eAABBCCDD<anything>.sql" giving AA.BB.0.DD, and is computed on every call.
class ZRSQLDATABASESCRIPT_EXPORT ZrSqlScriptFile
{
public:
    explicit ZrSqlScriptFile(const QFileInfo &fileInfo);
    explicit ZrSqlScriptFile(const QString &path);
    ZrSqlScriptFile(const ZrSqlScriptFile &other) = default;
    ZrSqlScriptFile(ZrSqlScriptFile &&other) = default;
    ZrSqlScriptFile &operator=(const ZrSqlScriptFile &other) = default;
    ZrSqlScriptFile &operator=(ZrSqlScriptFile &&other) = default;
    ~ZrSqlScriptFile() = default;

    QFileInfo fileInfo() const;
    // Throws ZrInvalidScriptFileName when the name does not follow the rule.
    ZrVersion version() const;

    // Same absolute path, compared exactly.
    bool operator==(const ZrSqlScriptFile &other) const;

private:
    QFileInfo m_fileInfo;
};
