#pragma once

#include "ZrBaseExport.h"

#include "ZrDatabaseConnectionSettings.h"
#include "ZrUserWithAliasAndName.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Stores file contents in the Files database once per distinct content, found again by the MD5
// of the uncompressed bytes; storing a known content only counts it again. Holds no mutable
// state: every call opens its own connection and transaction on the caller's thread.
class ZRBASE_EXPORT ZrSqlFiles
{
public:
    ZrSqlFiles(const ZrDatabaseConnectionSettings &filesDatabase,
               const std::shared_ptr<const ZrUserWithAliasAndName> &user);
    ZrSqlFiles(const ZrSqlFiles &other);
    ZrSqlFiles(ZrSqlFiles &&other) noexcept;
    ZrSqlFiles &operator=(const ZrSqlFiles &other);
    ZrSqlFiles &operator=(ZrSqlFiles &&other) noexcept;
    ~ZrSqlFiles();

    // The id of the row holding the content. The file name is kept only when the content is new.
    // Errors of the SQL layer pass out unchanged, and nothing is committed then.
    int addFile(const QString &fileName, const QByteArray &content) const;

private:
    ZrDatabaseConnectionSettings m_settings;
    std::shared_ptr<const ZrUserWithAliasAndName> m_user;
};
