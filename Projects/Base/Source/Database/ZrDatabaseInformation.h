#pragma once

#include "ZrBaseExport.h"

#include <QString>

// The names of the data and the files database, as the support information shows them.
class ZRBASE_EXPORT ZrDatabaseInformation
{
public:
    ZrDatabaseInformation(const QString &dataDatabase, const QString &filesDatabase)
        : m_dataDatabase(dataDatabase), m_filesDatabase(filesDatabase)
    {
    }

    const QString &getDataDatabase() const { return m_dataDatabase; }
    const QString &getFilesDatabase() const { return m_filesDatabase; }

private:
    QString m_dataDatabase;
    QString m_filesDatabase;
};
