/*
 * Serves a fixed list of scripts through the same interface as the directory-based source. all()
 * returns the list as it is, and upTo() filters it by version without sorting.
 */
#include "ZrFakeSqlScriptFiles.h"

#include "ZrVersion.h"

#include <utility>

ZrFakeSqlScriptFiles::ZrFakeSqlScriptFiles(QList<ZrSqlScriptFile> scripts)
    : m_scripts(std::move(scripts))
{
}

ZrFakeSqlScriptFiles::ZrFakeSqlScriptFiles(const ZrFakeSqlScriptFiles &other) = default;
ZrFakeSqlScriptFiles::ZrFakeSqlScriptFiles(ZrFakeSqlScriptFiles &&other) noexcept = default;
ZrFakeSqlScriptFiles &ZrFakeSqlScriptFiles::operator=(const ZrFakeSqlScriptFiles &other) = default;
ZrFakeSqlScriptFiles &ZrFakeSqlScriptFiles::operator=(ZrFakeSqlScriptFiles &&other) noexcept = default;
ZrFakeSqlScriptFiles::~ZrFakeSqlScriptFiles() = default;

std::shared_ptr<ZrSqlScriptFiles> ZrFakeSqlScriptFiles::New(QList<ZrSqlScriptFile> scripts)
{
    return std::make_shared<ZrFakeSqlScriptFiles>(std::move(scripts));
}

QList<ZrSqlScriptFile> ZrFakeSqlScriptFiles::all() const
{
    return m_scripts;
}

QList<ZrSqlScriptFile> ZrFakeSqlScriptFiles::upTo(const ZrVersion &limit) const
{
    QList<ZrSqlScriptFile> scripts;
    for (const ZrSqlScriptFile &script : m_scripts) {
        // The limit itself is included. version() is not guarded here, so one name without a
        // version ends the whole call, whereas ZrFileSystemSqlScriptFiles skips such a file.
        if (script.version().compare(limit) <= 0)
            scripts.append(script);
    }
    return scripts;
}
