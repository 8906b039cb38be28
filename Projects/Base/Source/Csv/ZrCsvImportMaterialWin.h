#pragma once

#include "ZrBaseExport.h"

#include "ZrCsvImportMaterialThread.h"
#include "ZrSqlVariantList.h"
#include "ZrWindow.h"
#include "ZrWindowTypes.h"

class ZrComboBox;
class ZrGroupBox;
class ZrLabel;
class ZrLineEdit;
class ZrProgressBar;
class ZrRadioButton;
class ZrSqlDatabase;
class ZrSqlStatementAsync;
class ZrSqlTransaction;
class ZrToolBarButton;

// Imports a supplier's article list from a CSV file of fixed column names into a material
// catalogue: purchase prices, sales prices or both in two passes. The catalogues and the last
// import's choices are loaded when the window is made; the window refuses to close while a
// pass runs.
class ZRBASE_EXPORT ZrCsvImportMaterialWin : public ZrWindow
{
    Q_OBJECT

public:
    explicit ZrCsvImportMaterialWin(ZrSqlDatabase &database, QWidget *parent = nullptr);
    ~ZrCsvImportMaterialWin() override;

    void setFileName(const QString &text);

public slots:
    void addCatalog(const ZrSqlVariantList &row);
    void selectCsvFile();
    void startImport();
    void importStarted();
    void showError(const QString &aMessage);
    void setProgress(int aCurrent, int aMax);
    void importFinished();
    void openLink(const QString &aLink);
    void addHistory(ZrSqlVariantList row);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fillCharsets();
    void setBusy(bool busy);
    void endImport();
    void startPass();

    ZrCsvImportMaterialThread m_thread;
    ZrSqlDatabase &m_database;
    ZrSqlTransaction *m_transaction;
    ZrSqlStatementAsync *m_catalogStatement;
    ZrSqlStatementAsync *m_historyStatement;
    ZrLabel *m_description;
    ZrGroupBox *m_sourceGroup;
    ZrGroupBox *m_destinationGroup;
    ZrGroupBox *m_pricesGroup;
    ZrGroupBox *m_modeGroup;
    ZrLineEdit *m_fileEdit;
    ZrComboBox *m_charsets;
    ZrComboBox *m_catalogs;
    ZrRadioButton *m_purchaseOnly;
    ZrRadioButton *m_salesOnly;
    ZrRadioButton *m_bothPrices;
    ZrRadioButton *m_appendPrices;
    ZrRadioButton *m_overwritePrices;
    ZrProgressBar *m_progress;
    ZrToolBarButton *m_closeButton;
    ZrToolBarButton *m_importButton;
    // What the current import's passes run with; made on its first pass.
    ZrCsvImportMaterialSettings m_settings;
    int m_pass = 0;
    bool m_historyApplied = false;
    bool m_errorShown = false;
    bool m_importing = false;
};

extern "C" {
// Runs the material import window on the application's data database modally over a host's
// window (a window of this process, else none).
ZRBASE_EXPORT void CsvMaterialImportExec(HWND parent);
}
