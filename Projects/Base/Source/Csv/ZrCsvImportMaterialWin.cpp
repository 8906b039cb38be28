/*
 * Shows a form for a CSV file, a character set, a catalogue and price options, and hands these to
 * a worker thread that does the import. Two asynchronous queries fill the catalogue list and
 * preselect the latest import's choices. startImport looks up the currency and the root catalogue,
 * stores everything in m_settings and starts a pass. The thread's signals then drive the progress
 * bar, the error box and importFinished, which starts a second pass for the sales prices or
 * returns the form to idle. m_pass, m_errorShown and m_importing carry the state from one callback
 * to the next.
 */
#include "ZrCsvImportMaterialWin.h"

#include "ZrBaseUtils.h"
#include "ZrComboBox.h"
#include "ZrGridLayout.h"
#include "ZrGroupBox.h"
#include "ZrHostedOwner_p.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrLocalizedResourceText.h"
#include "ZrLogger.h"
#include "ZrProgressBar.h"
#include "ZrRadioButton.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlTransaction.h"
#include "ZrStockIcon.h"
#include "ZrToolBarButton.h"
#include "ZrVBoxLayout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

#include <exception>
#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// Resource that openLink copies to disk when the description's "template" link is clicked.
const char templateUrl[] = "qrc:/Templates/CsvImportMaterial.csv";

} // namespace

// Both statements share one transaction, and their rows arrive later through fetched, so the form
// is complete before addCatalog or addHistory touches it.
ZrCsvImportMaterialWin::ZrCsvImportMaterialWin(ZrSqlDatabase &database, QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_database(database)
    , m_transaction(new ZrSqlTransaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction))
    , m_catalogStatement(new ZrSqlStatementAsync(database, *m_transaction))
    , m_historyStatement(new ZrSqlStatementAsync(database, *m_transaction))
{
    setMinimumWidth(500);
    auto *layout = new ZrVBoxLayout;
    // The 7-pixel margins and the minimum width of 500 leave 500 - 14 = 486 pixels for the text,
    // the width its height is measured for below. Change the three together.
    layout->setContentsMargins(7, 7, 7, 7);

    m_description = new ZrLabel(this);
    m_description->setWordWrap(true);
    m_description->setTextFormat(Qt::RichText);
    m_description->setText(ZrLoadLocalizedResourceText(QStringLiteral(":/Texts/CsvImportMaterial.html")));
    connect(m_description, &QLabel::linkActivated, this, &ZrCsvImportMaterialWin::openLink);
    // The wrapped text keeps the height it needs at the narrowest window.
    m_description->setMinimumHeight(m_description->heightForWidth(500 - 2 * 7));
    layout->addWidget(m_description);

    m_sourceGroup = new ZrGroupBox(tr("Source"), this);
    auto *source = new ZrGridLayout(m_sourceGroup);
    auto *fileLabel = new ZrLabel(tr("&File:"), m_sourceGroup);
    m_fileEdit = new ZrLineEdit(m_sourceGroup);
    m_fileEdit->setObjectName(QStringLiteral("fileName"));
    auto *selectButton = new ZrToolBarButton(ZrIcon::FromStock(QStringLiteral("directory_select"), 16), QString());
    selectButton->setParent(m_sourceGroup);
    selectButton->setObjectName(QStringLiteral("selectCsvFile"));
    connect(selectButton, &QAbstractButton::clicked, this, &ZrCsvImportMaterialWin::selectCsvFile);
    fileLabel->setBuddy(m_fileEdit);
    auto *charsetLabel = new ZrLabel(tr("&Character set:"), m_sourceGroup);
    m_charsets = new ZrComboBox(m_sourceGroup);
    m_charsets->setObjectName(QStringLiteral("charsets"));
    charsetLabel->setBuddy(m_charsets);
    source->addWidget(fileLabel, 0, 0);
    source->addWidget(m_fileEdit, 0, 1);
    source->addWidget(selectButton, 0, 2);
    source->addWidget(charsetLabel, 1, 0);
    source->addWidget(m_charsets, 1, 1, 1, 2);
    layout->addWidget(m_sourceGroup);

    m_destinationGroup = new ZrGroupBox(tr("Destination"), this);
    auto *destination = new ZrGridLayout(m_destinationGroup);
    auto *catalogLabel = new ZrLabel(tr("I&mport into:"), m_destinationGroup);
    m_catalogs = new ZrComboBox(m_destinationGroup);
    m_catalogs->setObjectName(QStringLiteral("catalogs"));
    catalogLabel->setBuddy(m_catalogs);
    destination->addWidget(catalogLabel, 0, 0);
    destination->addWidget(m_catalogs, 0, 1);
    destination->setColumnStretch(1, 1);
    layout->addWidget(m_destinationGroup);

    m_pricesGroup = new ZrGroupBox(tr("Import prices"), this);
    auto *prices = new ZrVBoxLayout(m_pricesGroup);
    // The two sets of radio buttons have different group boxes as parents. Qt makes radio buttons
    // exclusive per parent, so a price type and a mode can be checked at the same time.
    m_purchaseOnly = new ZrRadioButton(tr("Import purchase-prices only"), m_pricesGroup);
    m_salesOnly = new ZrRadioButton(tr("Import sales-prices only"), m_pricesGroup);
    m_bothPrices = new ZrRadioButton(tr("Import both prices"), m_pricesGroup);
    m_purchaseOnly->setChecked(true);
    prices->addWidget(m_purchaseOnly);
    prices->addWidget(m_salesOnly);
    prices->addWidget(m_bothPrices);
    layout->addWidget(m_pricesGroup);

    m_modeGroup = new ZrGroupBox(tr("Price-import mode"), this);
    auto *mode = new ZrVBoxLayout(m_modeGroup);
    m_appendPrices = new ZrRadioButton(tr("Append prices (keep price-history)"), m_modeGroup);
    m_overwritePrices = new ZrRadioButton(tr("Overwrite prices"), m_modeGroup);
    m_appendPrices->setChecked(true);
    mode->addWidget(m_appendPrices);
    mode->addWidget(m_overwritePrices);
    layout->addWidget(m_modeGroup);

    m_progress = new ZrProgressBar(this);
    m_progress->setEnabled(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    formLayout()->addLayout(layout, 1);

    fillCharsets();
    setWindowTitle(tr("CSV-Import Material"));
    m_closeButton = new ZrToolBarButton;
    m_closeButton->setIcon(ZrStockIcon::action_ok(16));
    m_closeButton->setText(tr("&Close"));
    connect(m_closeButton, &QAbstractButton::clicked, this, &ZrCsvImportMaterialWin::accept);
    addToolBarButton(m_closeButton);
    m_importButton = new ZrToolBarButton;
    m_importButton->setIcon(ZrIcon::FromStock(QStringLiteral("action_run"), 16));
    m_importButton->setText(tr("&Import!"));
    connect(m_importButton, &QAbstractButton::clicked, this, &ZrCsvImportMaterialWin::startImport);
    addToolBarButton(m_importButton);
    // Neither Escape nor the tool bar ends the window during a pass.
    setAcceptCallback([this] { return !m_importing; });
    setRejectCallback([this] { return !m_importing; });

    // These signals come from the worker thread, while the slots open message boxes and change
    // widgets, which must happen in the window's thread. Queued delivery also keeps the order of
    // emission, so an error is handled before the finished signal that follows it.
    connect(&m_thread, &ZrCsvImportMaterialThread::importStarted, this, &ZrCsvImportMaterialWin::importStarted,
            Qt::QueuedConnection);
    connect(&m_thread, &ZrCsvImportMaterialThread::error, this, &ZrCsvImportMaterialWin::showError,
            Qt::QueuedConnection);
    connect(&m_thread, &ZrCsvImportMaterialThread::progress, this, &ZrCsvImportMaterialWin::setProgress);
    connect(&m_thread, &QThread::finished, this, &ZrCsvImportMaterialWin::importFinished);

    // A failed load is logged without a message box, and the window stays open. A file can still
    // be chosen by hand.
    const auto logError = [](const QString &message) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCsvImportMaterialWin", QStringLiteral("Loading failed: %1").arg(message));
    };
    connect(m_catalogStatement, &ZrSqlStatementAsync::fetched, this, &ZrCsvImportMaterialWin::addCatalog);
    connect(m_catalogStatement, &ZrSqlStatementAsync::error, this, logError);
    m_catalogStatement->execute(QStringLiteral("select id, name from md_cataloglist order by name"), true);
    // addHistory can preselect a catalogue only if addCatalog has already added it, so the
    // catalogue query is started before this one.
    connect(m_historyStatement, &ZrSqlStatementAsync::fetched, this, &ZrCsvImportMaterialWin::addHistory);
    connect(m_historyStatement, &ZrSqlStatementAsync::error, this, logError);
    // addHistory reads these columns by position, so their order must match its indexes. The
    // descending date puts the newest import in the first row, the one that gets applied.
    m_historyStatement->execute(
        QStringLiteral("select id, id_workstation, filename, charset, mat_id_catalog, mat_price_import from "
                       "sys_csvimport_history where upper(import_type)='M' order by creationdate desc"),
        true);
}

ZrCsvImportMaterialWin::~ZrCsvImportMaterialWin()
{
    // The pass works on the database and on members of this window, and a QThread must not be
    // destroyed while it runs. wait returns at once if no pass is running.
    m_thread.wait();
    // The statements were built on the transaction, so their deletion is posted before that of the
    // transaction.
    m_catalogStatement->deleteLater();
    m_historyStatement->deleteLater();
    m_transaction->deleteLater();
}

// A name set before the history arrives also keeps addHistory from replacing the form's choices.
void ZrCsvImportMaterialWin::setFileName(const QString &text)
{
    m_fileEdit->setText(text);
}

void ZrCsvImportMaterialWin::fillCharsets()
{
    m_charsets->addItem(QStringLiteral("UTF-8"));
    m_charsets->addItem(QStringLiteral("ISO-8859-1"));
    // Index 1 makes ISO-8859-1 the default. It stays selected unless addHistory finds the stored
    // character set in the list.
    m_charsets->setCurrentIndex(1);
}

void ZrCsvImportMaterialWin::addCatalog(const ZrSqlVariantList &row)
{
    // The id goes in as item data, which startImport reads back as catalogListId and addHistory
    // searches for.
    m_catalogs->addItem(row.at(1).asString(), row.at(0).asInt32(0));
}

void ZrCsvImportMaterialWin::addHistory(ZrSqlVariantList row)
{
    // Only the most recent import counts; later rows are not looked at.
    if (m_historyApplied || !m_fileEdit->text().isEmpty())
        return;
    // The flag is needed besides the test for an empty file field: if the newest import has no
    // file name, the field stays empty and the next, older row would be applied as well.
    m_historyApplied = true;
    ZrCsvImportHistory history;
    history.id = row.at(0).asInt32(0);
    history.idWorkstation = row.at(1).asInt32(0);
    history.fileName = row.at(2).asString();
    history.charset = row.at(3).asString();
    history.catalogListId = row.at(4).asInt32(0);
    history.priceImport = row.at(5).asString() == QLatin1String("P");
    m_fileEdit->setText(history.fileName);
    // findData gives -1 for a catalogue that is not in the list; the current selection then stays.
    const int catalog = m_catalogs->findData(history.catalogListId);
    if (catalog >= 0)
        m_catalogs->setCurrentIndex(catalog);
    // The comparison is exact, so a stored "UTF-8" selects the first entry, while "utf-8" matches
    // nothing and leaves the default.
    const int charset = m_charsets->findText(history.charset, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (charset >= 0)
        m_charsets->setCurrentIndex(charset);
}

void ZrCsvImportMaterialWin::selectCsvFile()
{
    const QString path
        = QFileDialog::getOpenFileName(this, tr("Select a CSV-file"), m_fileEdit->text(), tr("CSV-files (*.csv)"));
    // A cancelled dialog returns an empty path, which must not wipe the name already entered.
    if (!path.isEmpty())
        m_fileEdit->setText(QDir::toNativeSeparators(path));
}

// The description's links end up here. "template" is an internal word that saves the sample file
// and enters its path as the import file; other links go to the desktop's handler.
void ZrCsvImportMaterialWin::openLink(const QString &aLink)
{
    if (aLink == QLatin1String("template")) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // writableLocation may return an empty string or a folder that does not exist yet, so the
        // home folder serves as the fallback.
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = QDir::homePath();
        const QString path = DownloadFile(QUrl(QString::fromLatin1(templateUrl)), folder, this);
        if (!path.isEmpty())
            m_fileEdit->setText(QDir::toNativeSeparators(path));
        return;
    }
    QDesktopServices::openUrl(QUrl(aLink));
}

// Runs on the import button and again from importFinished, where m_pass is 1. The first call reads
// the form; the second reuses m_settings, so both passes work with the same file, catalogue,
// currency and price mode.
void ZrCsvImportMaterialWin::startImport()
{
    if (m_thread.isRunning())
        return;
    if (m_pass == 1) {
        // The second pass of both price types: the first pass's settings with the sales prices.
        m_settings.priceType = 1;
        startPass();
        return;
    }
    // Cleared once per import, not per pass: a leftover error would block the second pass and the
    // success message.
    m_errorShown = false;
    ZrCsvImportMaterialSettings settings;
    settings.fileName = m_fileEdit->text();
    settings.charset = m_charsets->currentText();
    settings.catalogListId = m_catalogs->currentData().toInt();
    settings.database = &m_database;
    settings.keepPriceHistory = m_appendPrices->isChecked();
    // "Both prices" gives 0 here as well, so its first pass takes the purchase prices and the
    // second switches to 1.
    settings.priceType = m_salesOnly->isChecked() ? 1 : 0;
    // The settings are collected in a local copy. If a lookup throws, m_settings keeps its old
    // content and no thread is started.
    try {
        ZrSqlTransaction transaction(m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        transaction.startWaiting();
        ZrSqlStatement statement(m_database, transaction);
        ZrSqlVariantList row;
        // The active currency wins, then the one named EUR; if neither exists, the id is 0.
        statement.executeWaiting(QStringLiteral("select id from sys_currency where isactive='T'"));
        if (statement.fetchRow(row)) {
            settings.currencyId = row.at(0).asInt32(0);
        } else {
            statement.executeWaiting(QStringLiteral("select id from sys_currency where upper(currency)='EUR'"));
            settings.currencyId = statement.fetchRow(row) ? row.at(0).asInt32(0) : 0;
        }
        // A root entry has no predecessor, stored as either 0 or null. With several roots the
        // lowest id is taken: of 12 and 30 it is 12. Without a root the id stays 0.
        statement.prepareWaiting(QStringLiteral("select id from md_catalog where id_cataloglist=? and (id_previous=0 "
                                                "or id_previous is null) order by id"));
        statement.executeWaiting(ZrSqlVariantList {ZrSqlVariant(settings.catalogListId)});
        settings.catalogId = statement.fetchRow(row) ? row.at(0).asInt32(0) : 0;
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCsvImportMaterialWin::startImport",
               QStringLiteral("Error: %1").arg(QString::fromLocal8Bit(e.what())));
        showError(tr("The import failed:\n") + QLatin1Char('\n') + QString::fromLocal8Bit(e.what()));
        endImport();
        return;
    }
    m_settings = settings;
    startPass();
}

void ZrCsvImportMaterialWin::startPass()
{
    // Set before the thread starts, so the window already refuses to close while importStarted is
    // still waiting in the event queue.
    m_importing = true;
    m_thread.exec(m_settings);
    m_progress->nonMeasurableProgress();
}

// Disabling the parent widget of the import button disables the buttons in it too. The locked
// price group also keeps the "both prices" choice steady until importFinished reads it. The
// description stays enabled, so its links can still change the file field, but a running import
// has its settings in m_settings.
void ZrCsvImportMaterialWin::setBusy(bool busy)
{
    if (QWidget *toolBar = m_importButton->parentWidget())
        toolBar->setEnabled(!busy);
    for (QWidget *group : {static_cast<QWidget *>(m_sourceGroup), static_cast<QWidget *>(m_destinationGroup),
                           static_cast<QWidget *>(m_pricesGroup), static_cast<QWidget *>(m_modeGroup)})
        group->setEnabled(!busy);
}

void ZrCsvImportMaterialWin::importStarted()
{
    setBusy(true);
    m_progress->setEnabled(true);
}

void ZrCsvImportMaterialWin::setProgress(int aCurrent, int aMax)
{
    // The maximum has to come first, because a progress bar ignores a value outside its range.
    // With a maximum of 100, a report of 150 of 400 would otherwise be dropped.
    if (m_progress->maximum() != aMax)
        m_progress->setMaximum(aMax);
    m_progress->setValue(aCurrent);
}

void ZrCsvImportMaterialWin::showError(const QString &aMessage)
{
    // Set before the box opens: the box runs its own event loop, in which importFinished may be
    // called, and that method must already see the failure.
    m_errorShown = true;
    QMessageBox::critical(this, tr("Error"), aMessage, QMessageBox::Ok);
}

// Returns the form to idle after the last pass or a failed start. With m_pass back at 0, the next
// click on the import button reads the form again.
void ZrCsvImportMaterialWin::endImport()
{
    setBusy(false);
    m_progress->setEnabled(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_pass = 0;
    m_importing = false;
}

void ZrCsvImportMaterialWin::importFinished()
{
    // A failed first pass does not start the second.
    if (m_bothPrices->isChecked() && m_pass == 0 && !m_errorShown) {
        // Must change before the call, since startImport picks the second pass by it. Left at 0,
        // the purchase prices would be imported again after each finished pass, without end.
        m_pass = 1;
        startImport();
        return;
    }
    const bool failed = m_errorShown;
    endImport();
    if (!failed)
        QMessageBox::information(this, QCoreApplication::applicationName(),
                                 tr("The import finished successfully. %1 lines have been read and %2 datasets have "
                                    "been inserted.")
                                     .arg(m_thread.parsedLines())
                                     .arg(m_thread.importedDatasets()));
}

void ZrCsvImportMaterialWin::closeEvent(QCloseEvent *event)
{
    // Between the two passes the thread has stopped but the import has not ended; m_importing
    // covers that gap.
    if (m_importing || m_thread.isRunning()) {
        event->ignore();
        QMessageBox::critical(this, tr("Import still running"),
                              tr("The window can't be closed while the import is running."));
        return;
    }
    ZrWindow::closeEvent(event);
}

// Blocks until the window is closed. Without a data database it logs a warning and shows nothing.
void CsvMaterialImportExec(HWND parent)
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database) {
        ZR_LOG(s_logger, ZrLogger::Warning, "CsvMaterialImportExec", QStringLiteral("No data database"));
        return;
    }
    // Declared outside the try block so that the owner widget outlives the window, which is
    // destroyed at the end of that block.
    auto wrapper = std::make_unique<ZrWinWidget>(parent);
    QWidget *owner = ZrHostedOwner(*wrapper);
    try {
        auto window = std::make_unique<ZrCsvImportMaterialWin>(*database);
        window->execModal(owner, ZrBaseWindow::wpParentCenter);
    } catch (const std::exception &e) {
        // Nothing may leave this function for the host.
        ZR_LOG(s_logger, ZrLogger::Warning, "CsvMaterialImportExec",
               QStringLiteral("Error: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}
