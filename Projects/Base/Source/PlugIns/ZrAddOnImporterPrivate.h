#pragma once

#include "ZrBaseImporterPrivate.h"

// Installs the add-on that belongs to a file through the add-on library and records every
// installed symbol file in md_symbols, each in a transaction of its own.
class ZrAddOnImporterPrivate : public ZrBaseImporterPrivate
{
public:
    explicit ZrAddOnImporterPrivate(IBPP::Database database);
    ~ZrAddOnImporterPrivate() override;

    // The add-on library's result (-1 when it is missing).
    int execute(const QString &fileName, ZrPluginAddonImporterBase::MessageMode mode) override;
    void reset() override;

private:
    static void symbolFile(void *context, const char *path, const char *symbol,
                           const char *comments);
    void recordSymbolFile(const QString &path, const QString &symbol, const QString &comments);

    IBPP::Statement m_insert;
    IBPP::Statement m_update;
    // The first error inside the callback; later callbacks do nothing.
    QString m_callbackError;
};
