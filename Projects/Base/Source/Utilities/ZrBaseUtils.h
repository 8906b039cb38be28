#pragma once

#include "ZrBaseExport.h"

#include "ZrCryptographicHash.h"
#include "ZrString.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>

class QFile;
class QWidget;
class ZrSqlDatabase;
class ZrSqlException;
class ZrSqlTransaction;
class ZrIntListInterface;

enum ZrDataTransactionStartMode : int { CommitAtEnd = 0, RollbackAtEnd = 1 };

// The kind of a recent-data entry, as the database stores it.
enum class ZrRecentDataGroup : int { Protocol = 1, Event = 2, Todo = 3, Project = 4, Address = 5 };

// False after telling the user that UTF-8 code pages are not supported, unless "NOCPCHECK" is
// given. A non-zero parent handle names a window of this process, whose widget is the parent.
ZRBASE_EXPORT bool CheckCodepageCompatibility(int parentWindow);
ZRBASE_EXPORT bool CheckOperationSystemCompatibility();
ZRBASE_EXPORT bool WarnIfOperationSystemIncompatible(int parentWindow, bool warnOnly);

// The stored form of a password: the hash of the user id, the password and a fixed suffix,
// encoded as Windows-1252, as lower-case hexadecimal text. Empty for a password that
// Windows-1252 cannot encode; callers refuse such a password.
ZRBASE_EXPORT ZrString ZrHashPassword(const ZrString &password, int userId,
                                      ZrCryptographicHash::ZrHashAlgorithm algorithm);
// Whether every character of the password has a Windows-1252 byte, so that its stored form
// cannot match another password's.
ZRBASE_EXPORT bool ZrCanHashPassword(const QString &password);

ZRBASE_EXPORT void ShowSqlException(QWidget *parent, const ZrSqlException &error);

// A write transaction on the data connection, committed or rolled back when the scope ends.
class ZRBASE_EXPORT ZrDataTransaction
{
public:
    explicit ZrDataTransaction(ZrDataTransactionStartMode mode = CommitAtEnd);
    ~ZrDataTransaction();
    ZrDataTransaction(const ZrDataTransaction &) = delete;
    ZrDataTransaction &operator=(const ZrDataTransaction &) = delete;

    operator ZrSqlDatabase &() const { return *m_database; }
    operator ZrSqlTransaction &() const { return *m_transaction; }

private:
    ZrSqlDatabase *m_database;
    std::unique_ptr<ZrSqlTransaction> m_transaction;
    ZrDataTransactionStartMode m_mode;
};

// The content-addressed file store of the files database: one row per distinct content.
ZRBASE_EXPORT int AddBytesToFilesFdb(const QByteArray &content, QString &fileName);
ZRBASE_EXPORT int AddFileToFilesFdb(QFile &file);
ZRBASE_EXPORT int GetFileFromFilesFdb(int id, QByteArray &content, QString &fileName);

ZRBASE_EXPORT void AddRecentData(ZrRecentDataGroup group, int id, int extra);
ZRBASE_EXPORT void AddRecentProtocol(int id);
ZRBASE_EXPORT void AddRecentEvent(int id);
ZRBASE_EXPORT void AddRecentTodo(int id);
ZRBASE_EXPORT void AddRecentProject(int id);
ZRBASE_EXPORT void AddRecentAddress(int id);
void DeleteRecentData(ZrRecentDataGroup group, int id);
void DeleteRecentProtocol(int id);
void DeleteRecentEvent(int id);
void DeleteRecentTodo(int id);
ZRBASE_EXPORT void DeleteRecentProject(int id);
void DeleteRecentAddress(int id);

// This computer's sys_workstations row, made when missing; 0 on failure after the open.
ZRBASE_EXPORT int GetWorkstationId(ZrSqlDatabase &database);

ZRBASE_EXPORT QSet<int> ZrIntListInterfaceToSet(ZrIntListInterface *list);
ZRBASE_EXPORT QString AddressBuildName(const QString &first, const QString &second, const QString &third,
                                       bool swap);

// Downloads the URL (a GET) into the target file, or a file chosen in the target folder; the
// target path, or empty when nothing was chosen or the download failed (no file is left then).
ZRBASE_EXPORT QString DownloadFile(const QUrl &url, const QString &target, QWidget *parent);

// The user id the writers record: the session's, 0 while there is no session.
ZRBASE_EXPORT int SessionUserId();
