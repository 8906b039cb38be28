#pragma once

#include "ZrBaseExport.h"

#include "Ibpp.h"
#include "ZrPluginAddonImporterBase.h"

class ZrAddOnImporterPrivate;

// Installs the add-on package "<folder>/<base name>.adn" of a file and records its symbol files.
class ZRBASE_EXPORT ZrAddOnImporter : public ZrPluginAddonImporterBase
{
public:
    explicit ZrAddOnImporter(IBPP::Database database);
    ~ZrAddOnImporter() override;
    ZrAddOnImporter(const ZrAddOnImporter &) = delete;
    ZrAddOnImporter &operator=(const ZrAddOnImporter &) = delete;

    // The add-on library's result: 0 success, -1 when the library is missing.
    int execute(const QString &fileName, MessageMode mode) override;
    void setProgMeter(ZrProgMeter *meter) override;
    void setAbortPtr(bool *abort) override;

private:
    ZrAddOnImporterPrivate *d;
};
