#pragma once

#include "ZrBaseExport.h"

#include "ZrWindow.h"
#include "ZrWindowTypes.h"

class QTextEdit;
class ZrSqlDatabase;

// Shows what the server's mon$database reports of the data database and, when a files
// connection can be had, of the files database below it. Read-only; keeps no geometry.
class ZRBASE_EXPORT ZrDatabaseStatistic : public ZrWindow
{
    Q_OBJECT

public:
    explicit ZrDatabaseStatistic(QWidget *parent = nullptr);

    // Fills the view with the reports; SQL errors throw ZrSqlException, the view keeps what was
    // appended before.
    void processStatistic();

    void retranslateUi() override;

private:
    // The report of one database; "[NULL]" in every value without a database or a row.
    QString processStatistic(ZrSqlDatabase *database);

    QTextEdit *m_text = nullptr;
};

extern "C" {
// Shows the window modally over a host's window (a window of this process, else none).
ZRBASE_EXPORT void ZrShowDatabaseStatisticDialog(HWND parent);
}
