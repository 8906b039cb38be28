#pragma once

#include "ZrBaseExport.h"

#include "ZrInterface.h"

#include <QIcon>
#include <QString>

class QFile;
class QTextCodec;

// What the fixed header and the string table of a plug-in file say about it.
class ZRBASE_EXPORT ZrPlugInInfo
{
public:
    ZrPlugInInfo();
    virtual ~ZrPlugInInfo();
    ZrPlugInInfo(const ZrPlugInInfo &) = default;
    ZrPlugInInfo &operator=(const ZrPlugInInfo &) = default;

    // 1 when the file is a plug-in file, else 0.
    int fromFile(const QString &path);

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QString group() const { return m_group; }
    QString file() const { return m_file; }
    QString headerKey() const { return m_headerKey; }
    void setName(const QString &name) { m_name = name; }
    void setDescription(const QString &description) { m_description = description; }
    void setGroup(const QString &group) { m_group = group; }
    int checked() const { return m_checked ? 1 : 0; }
    void setChecked(bool checked) { m_checked = checked; }
    bool toggleChecked() { return m_checked = !m_checked; }
    bool installed() const { return m_installed; }
    void setInstalled(bool installed) { m_installed = installed; }
    bool switchable() const { return m_switchable; }
    bool canInstall() const { return true; }
    int formatVersion() const { return m_formatVersion; }
    int formatRevision() const { return m_formatRevision; }
    int tableCount() const { return m_tableCount; }
    int recordCount() const { return m_recordCount; }
    const ZrID &identifier() const { return m_identifier; }
    QIcon icon() const;

protected:
    void readStringTable(QFile &file);

private:
    const QTextCodec *m_codec = nullptr;
    QString m_file;
    QString m_name;
    QString m_group;
    QString m_description;
    QString m_headerKey;
    int m_formatVersion = 0;
    int m_formatRevision = 0;
    int m_tableCount = 0;
    int m_recordCount = 0;
    ZrID m_identifier {};
    bool m_checked = true;
    bool m_installed = false;
    bool m_switchable = true;
};

// A new description of the file, owned by the caller; null when it is no plug-in file.
ZRBASE_EXPORT ZrPlugInInfo *GetPlugInInfo(const QString &path, int);
