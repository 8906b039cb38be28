#pragma once

#include "ZrBaseExport.h"

#include "Ibpp.h"
#include "ZrPluginAddonImporterBase.h"

class ZrProgMeter;

// The state every importer's private part shares: the caller's meter and abort flag (not
// owned), the database written to and the transaction of the running import.
class ZRBASE_EXPORT ZrBaseImporterPrivate
{
public:
    explicit ZrBaseImporterPrivate(IBPP::Database database);
    virtual ~ZrBaseImporterPrivate();
    ZrBaseImporterPrivate(const ZrBaseImporterPrivate &) = delete;
    ZrBaseImporterPrivate &operator=(const ZrBaseImporterPrivate &) = delete;

    virtual int execute(const QString &fileName, ZrPluginAddonImporterBase::MessageMode mode);
    virtual void reset();

    void setProgMeter(ZrProgMeter *meter) { m_progMeter = meter; }
    void setAbortPtr(bool *abort) { m_abort = abort; }
    // Hands the text to the meter's notify as Windows-1252, when a meter is set.
    void showMessage(const QString &text);
    void stepProgress();

    ZrProgMeter *progMeter() const { return m_progMeter; }
    bool *abortPtr() const { return m_abort; }
    const IBPP::Database &database() const { return m_database; }
    IBPP::Transaction &transaction() { return m_transaction; }

protected:
    ZrProgMeter *m_progMeter = nullptr;
    bool *m_abort = nullptr;
    IBPP::Database m_database;
    IBPP::Transaction m_transaction;
};

// The meter's 8-bit form of a text.
ZRBASE_EXPORT QByteArray ZrProgMeterText(const QString &text);
