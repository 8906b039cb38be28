#pragma once

#include "ZrBaseExport.h"

#include <QString>
#include <QThread>

class ZrSqlDatabase;

// What one pass of the material import works with.
struct ZRBASE_EXPORT ZrCsvImportMaterialSettings
{
    QString fileName;
    QString charset;
    int catalogListId = 0;
    int catalogId = 0;
    int currencyId = 0;
    ZrSqlDatabase *database = nullptr;
    // 0 purchase prices (type 101), 1 sales prices (type 102).
    int priceType = 0;
    // Keeps older prices: a price row is matched by its validity date too, so a pass on a later
    // day adds a row instead of overwriting the last one.
    bool keepPriceHistory = true;
};

// One earlier import as sys_csvimport_history holds it.
struct ZRBASE_EXPORT ZrCsvImportHistory
{
    int id = 0;
    int idWorkstation = 0;
    int reserved = 0;
    QString fileName;
    QString charset;
    int catalogListId = 0;
    bool priceImport = false;
};

// Runs one pass of the material import on a thread of its own: the file's fixed column names
// mapped to md_material and md_matprice, one transaction for the lines, then the catalogue's
// price-information rows. Every failure ends in the error signal.
class ZRBASE_EXPORT ZrCsvImportMaterialThread : public QThread
{
    Q_OBJECT

public:
    explicit ZrCsvImportMaterialThread(QObject *parent = nullptr);
    ~ZrCsvImportMaterialThread() override;

    // Resets the counters, takes the settings and starts the pass.
    void exec(const ZrCsvImportMaterialSettings &settings);

    int parsedLines() const;
    int importedDatasets() const;

signals:
    void importStarted();
    void error(QString aMessage);
    void progress(int aCurrent, int aMax);

protected:
    void run() override;

private:
    void runImport();
    void ensurePriceInfos();
    void emitError(const QString &message);

    ZrCsvImportMaterialSettings m_settings;
    int m_parsedLines = 0;
    int m_importedDatasets = 0;
};
