#pragma once

#include "ZrBaseExport.h"

#include "Ibpp.h"
#include "ZrPluginAddonImporterBase.h"

#include <QList>

class ZrPlugInImporterPrivate;
class ZrPlugInInfo;

// Imports plug-in data files into a database: each file in one transaction, committed only when
// every record, the reference rewrite, the catalogue replacement and the number ranges succeeded.
class ZRBASE_EXPORT ZrPlugInImporter : public ZrPluginAddonImporterBase
{
public:
    ZrPlugInImporter(IBPP::Database database, bool usePlugInName);
    ~ZrPlugInImporter() override;
    ZrPlugInImporter(const ZrPlugInImporter &) = delete;
    ZrPlugInImporter &operator=(const ZrPlugInImporter &) = delete;

    // 0 success; 1 the file cannot be opened, is no plug-in file, has an unusable version or is
    // damaged; 10 a client-library error. Nothing of a failed file stays in the database.
    int execute(const QString &fileName, MessageMode mode) override;
    int execute(ZrPlugInInfo *info, MessageMode mode);
    // Stops at the first failure or when the abort flag is set; the list keeps the imported infos.
    int execute(QList<ZrPlugInInfo *> &infos, MessageMode mode);
    void setProgMeter(ZrProgMeter *meter) override;
    void setAbortPtr(bool *abort) override;

private:
    ZrPlugInImporterPrivate *d;
};
