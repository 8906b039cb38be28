#pragma once

#include "ZrControlsExport.h"

#include <QJsonDocument>
#include <QString>
#include <optional>

// Finds a settings structure document by name: "<directory>/Files/<name>.json" first, then the
// resource ":/Files/<name>.json".
class ZRCONTROLS_EXPORT ZrModernSettingsStructureQuery
{
public:
    explicit ZrModernSettingsStructureQuery(const QString &directory);
    ZrModernSettingsStructureQuery(const ZrModernSettingsStructureQuery &other);
    ZrModernSettingsStructureQuery &operator=(const ZrModernSettingsStructureQuery &other);
    virtual ~ZrModernSettingsStructureQuery();

    // Empty when neither the file nor the resource opens, or when the name holds a path
    // separator; a null document when the one that opened holds no valid JSON.
    std::optional<QJsonDocument> load(const QString &name) const;

private:
    QString m_directory;
};
