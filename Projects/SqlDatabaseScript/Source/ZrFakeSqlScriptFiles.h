#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrSqlScriptFiles.h"

#include <memory>

// Script files held in memory, answered in the order given.
class ZRSQLDATABASESCRIPT_EXPORT ZrFakeSqlScriptFiles : public ZrSqlScriptFiles
{
public:
    explicit ZrFakeSqlScriptFiles(QList<ZrSqlScriptFile> scripts);
    ZrFakeSqlScriptFiles(const ZrFakeSqlScriptFiles &other);
    ZrFakeSqlScriptFiles(ZrFakeSqlScriptFiles &&other) noexcept;
    ZrFakeSqlScriptFiles &operator=(const ZrFakeSqlScriptFiles &other);
    ZrFakeSqlScriptFiles &operator=(ZrFakeSqlScriptFiles &&other) noexcept;
    ~ZrFakeSqlScriptFiles() override;

    static std::shared_ptr<ZrSqlScriptFiles> New(QList<ZrSqlScriptFile> scripts);

    QList<ZrSqlScriptFile> all() const override;
    // Throws ZrInvalidScriptFileName for a kept file whose name carries no version.
    QList<ZrSqlScriptFile> upTo(const ZrVersion &limit) const override;

private:
    QList<ZrSqlScriptFile> m_scripts;
};
