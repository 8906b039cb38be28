/*
 * Installs an add-on package through the add-on library and keeps md_symbols in step with the
 * symbol files it installs. The public class only forwards to its private part, whose execute
 * prepares the statements and then starts the installation. During that call the library reports
 * files to symbolFile, which hands them to recordSymbolFile to be written and committed one by
 * one. Errors travel back through m_callbackError, because the library's own frames lie between
 * the callback and execute.
 */
#include "ZrAddOnImporter.h"

#include "ZrAddOnImporterPrivate.h"
#include "ZrAddOnManager.h"
#include "ZrApplicationImpl.h"
#include "ZrIBPPUtils.h"
#include "ZrISession.h"
#include "ZrMessageBox.h"
#include "ZrSqlVariant.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

ZrAddOnImporterPrivate::ZrAddOnImporterPrivate(IBPP::Database database)
    : ZrBaseImporterPrivate(std::move(database))
{ }

ZrAddOnImporterPrivate::~ZrAddOnImporterPrivate()
{
    // Statements and transaction are released here, before the base destructor lets go of the
    // database they depend on.
    reset();
}

void ZrAddOnImporterPrivate::reset()
{
    // The statements go before the transaction they were created on.
    m_insert.clear();
    m_update.clear();
    m_transaction.clear();
}

int ZrAddOnImporterPrivate::execute(const QString &fileName,
                                    ZrPluginAddonImporterBase::MessageMode mode)
{
    const QFileInfo info(fileName);
    // baseName stops at the first dot, so "/tmp/pack.v2.zip" leads to "/tmp/pack.adn".
    const QString addOnPath = QStringLiteral("%1/%2.adn").arg(info.absolutePath(), info.baseName());
    int result = 0;
    // A leftover error from an earlier run would make symbolFile ignore every file of this one.
    m_callbackError.clear();
    try {
        result = AddOnManagerOpen();
        m_transaction = IBPP::TransactionFactory(m_database, IBPP::amWrite, IBPP::ilConcurrency,
                                                 IBPP::lrWait);
        m_transaction->Start();
        m_update = IBPP::StatementFactory(m_database, m_transaction);
        // Both statements are prepared once per run, before the installation, and get new values
        // for each file; without m_update, recordSymbolFile does nothing.
        m_update->Prepare(
            "update md_symbols set comments=?, filechange=?, filesize=?, userlastchanged=? "
            "where library=? and name=?");
        m_insert = IBPP::StatementFactory(m_database, m_transaction);
        m_insert->Prepare(
            "insert into md_symbols(id, library, name, comments, path, filechange, filesize, "
            "userlastchanged, usercreated) Values(?, ?, ?, ?, ?, ?, ?, ?, ?)");
        result = AddOnInstall(QFile::encodeName(QDir::fromNativeSeparators(addOnPath)).constData(),
                              m_progMeter, &ZrAddOnImporterPrivate::symbolFile, this, mode);
        // An error inside the library's callback could not be thrown through it.
        if (!m_callbackError.isEmpty())
            throw std::runtime_error(m_callbackError.toStdString());
        // After a recorded file the transaction has already been committed; it is still open here
        // when no file was written.
        if (m_transaction->Started())
            m_transaction->Commit();
    } catch (const std::exception &error) {
        try {
            if (m_transaction && m_transaction->Started())
                m_transaction->Rollback();
        } catch (const std::exception &) {
            // The release below ends the transaction anyway.
        }
        reset();
        ZrCritical(nullptr, QString(), QString::fromUtf8(error.what()), Zr::Ok);
        return result;
    }
    reset();
    return result;
}

// Entry point for the library's callback; context is the importer passed to AddOnInstall. An
// exception is stored as text rather than allowed to unwind through the library, and null texts
// are treated as empty.
void ZrAddOnImporterPrivate::symbolFile(void *context, const char *path, const char *symbol,
                                        const char *comments)
{
    if (!context)
        return;
    auto *self = static_cast<ZrAddOnImporterPrivate *>(context);
    if (!self->m_callbackError.isEmpty())
        return;
    try {
        self->recordSymbolFile(QFile::decodeName(path ? path : ""),
                               QString::fromUtf8(symbol ? symbol : ""),
                               QString::fromUtf8(comments ? comments : ""));
    } catch (const std::exception &error) {
        self->m_callbackError = QString::fromUtf8(error.what());
    }
}

void ZrAddOnImporterPrivate::recordSymbolFile(const QString &path, const QString &symbol,
                                              const QString &comments)
{
    if (!m_update || symbol.isEmpty())
        return;
    // Symbols with these two endings get no row in md_symbols.
    if (symbol.endsWith(QLatin1String(".mac"), Qt::CaseInsensitive)
        || symbol.endsWith(QLatin1String(".prg"), Qt::CaseInsensitive))
        return;
    const QFileInfo file(path);
    if (!file.exists())
        return;
    // The first character is the library, the second a separator that is skipped. "A/Pump1234.mod"
    // gives library "A" and name "Pump1234". The ending must go before the cut to 10 characters,
    // which would otherwise leave "Pump1234.m".
    const QString library = symbol.left(1);
    QString name = symbol.mid(2);
    if (name.endsWith(QLatin1String(".mod"), Qt::CaseInsensitive))
        name.chop(4);
    name = name.left(10);
    const QDateTime changed = file.lastModified();
    const long long size = file.size();
    // User 1 stands in when there is no application or session.
    int userId = 1;
    if (ZrApplicationImpl *application = ZrApplicationImpl::instance()) {
        if (ZrISession *session = application->session())
            userId = session->userId();
    }

    // The commit for the preceding file ended the transaction; the first file still uses the one
    // execute started.
    if (!m_transaction->Started())
        m_transaction->Start();
    const QTextCodec *codec = ZrIBPPUtils::GetCodec(m_database);
    const auto bind = [&](const IBPP::Statement &statement, const ZrSqlVariantList &values) {
        ZrIBPPUtils::SetStatementParameterValues(m_database, m_transaction, statement, values,
                                                 codec);
    };
    bind(m_update, {comments, changed, size, userId, library, name});
    m_update->Execute();
    // No row had this library and name, so the symbol is new and gets an id from the generator.
    // Get returns true for a null value; without a usable id nothing is inserted.
    if (m_update->AffectedRows() == 0) {
        IBPP::Statement generator = IBPP::StatementFactory(
            m_database, m_transaction, "select gen_id(md_symbols_gen, 1) from rdb$database");
        generator->Execute();
        int64_t id = 0;
        if (generator->Fetch() && !generator->Get(1, id) && id != 0) {
            bind(m_insert,
                 {(long long)id, library, name, comments, path, changed, size, userId, userId});
            m_insert->Execute();
        }
    }
    // Committing per file keeps the rows already written when a later file fails.
    m_transaction->Commit();
}

ZrAddOnImporter::ZrAddOnImporter(IBPP::Database database)
    : d(new ZrAddOnImporterPrivate(std::move(database)))
{ }

ZrAddOnImporter::~ZrAddOnImporter()
{
    delete d;
}

int ZrAddOnImporter::execute(const QString &fileName, MessageMode mode)
{
    return d->execute(fileName, mode);
}

void ZrAddOnImporter::setProgMeter(ZrProgMeter *meter)
{
    d->setProgMeter(meter);
}

void ZrAddOnImporter::setAbortPtr(bool *abort)
{
    d->setAbortPtr(abort);
}
