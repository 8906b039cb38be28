#pragma once

// A thin object layer over the Firebird client library: counted handles of databases,
// transactions, statements, blobs, events and services, typed parameters and columns,
// and exceptions that carry Firebird's codes and texts. Strings are UTF-8 byte strings
// unless a character set of the connection says otherwise. Column and parameter numbers
// count from 1.

#include "ZrIbppExport.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace IBPP {

// Data types of columns and parameters. BOOLEAN columns report sdSmallint (0 or 1); NUMERIC
// and DECIMAL with a scale report their underlying integer type, the scale comes from
// ColumnScale / ParameterScale.
enum SDT { sdArray, sdBlob, sdDate, sdTime, sdTimestamp, sdString, sdSmallint, sdInteger, sdLargeint, sdFloat, sdDouble };

// Transaction access mode, isolation, lock resolution and flags.
enum TAM { amWrite, amRead };
enum TIL { ilConcurrency, ilReadDirty, ilReadCommitted, ilConsistency };
enum TLR { lrWait, lrNoWait };
enum TFF { tfIgnoreLimbo = 0x1, tfAutoCommit = 0x2, tfNoAutoUndo = 0x4 };

// Statement types.
enum STT { stUnknown, stUnsupported, stSelect, stInsert, stUpdate, stDelete, stDDL, stExecProcedure,
           stSelectUpdate, stSetGenerator, stSavePoint };

// Backup and restore flags of the services manager.
enum BRF {
    brVerbose = 0x1,
    // backup
    brIgnoreChecksums = 0x100, brIgnoreLimbo = 0x200, brMetadataOnly = 0x400, brNoGarbageCollect = 0x800,
    brNonTransportable = 0x1000, brConvertExtTables = 0x2000,
    // restore
    brReplace = 0x10000, brDeactivateIdx = 0x20000, brNoShadow = 0x40000, brNoValidity = 0x80000,
    brPerTableCommit = 0x100000, brUseAllSpace = 0x200000
};

// Database shutdown modes of the services manager.
enum DSM { dsForce, dsDenyTrans, dsDenyAttach };

class ZRIBPP_EXPORT Exception : public std::exception
{
public:
    Exception(const std::string &context, const std::string &message);
    ~Exception() override;
    // Where it happened ("Statement::Prepare") and what the layer says about it.
    const char *Origin() const noexcept;
    const char *ErrorMessage() const noexcept;
    const char *what() const noexcept override;

protected:
    std::string m_context;
    std::string m_message;
    std::string m_what;
};

// Misuse of the layer: wrong state, wrong type, bad argument.
class ZRIBPP_EXPORT LogicException : public Exception
{
public:
    using Exception::Exception;
    ~LogicException() override;
};

// A failure reported by the client library or the server.
class ZRIBPP_EXPORT SQLException : public Exception
{
public:
    SQLException(const std::string &context, const std::string &message, int sqlCode, int engineCode,
                 const std::string &engineMessage);
    ~SQLException() override;
    int SqlCode() const noexcept;
    // The GDSCODE: the first error code of the status vector.
    int EngineCode() const noexcept;
    const char *EngineMessage() const noexcept;

private:
    int m_sqlCode;
    int m_engineCode;
    std::string m_engineMessage;
};

// Counted handle of a layer object. Copies share the object; the last one releases it.
template <class T>
class Ptr
{
public:
    Ptr() noexcept = default;
    Ptr(T *object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    Ptr(const Ptr &other) : Ptr(other.m_object) {}
    Ptr(Ptr &&other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    ~Ptr()
    {
        if (m_object)
            m_object->Release();
    }
    Ptr &operator=(const Ptr &other)
    {
        Ptr(other).swap(*this);
        return *this;
    }
    Ptr &operator=(Ptr &&other) noexcept
    {
        Ptr(std::move(other)).swap(*this);
        return *this;
    }
    Ptr &operator=(T *object)
    {
        Ptr(object).swap(*this);
        return *this;
    }
    void swap(Ptr &other) noexcept
    {
        T *object = m_object;
        m_object = other.m_object;
        other.m_object = object;
    }
    T *intf() const noexcept { return m_object; }
    T *operator->() const
    {
        if (!m_object)
            throw LogicException("Ptr::operator->", "Use of an empty handle");
        return m_object;
    }
    explicit operator bool() const noexcept { return m_object != nullptr; }
    void clear() { Ptr().swap(*this); }
    bool operator==(const Ptr &other) const noexcept { return m_object == other.m_object; }
    bool operator!=(const Ptr &other) const noexcept { return m_object != other.m_object; }
    bool operator==(const T *object) const noexcept { return m_object == object; }
    bool operator!=(const T *object) const noexcept { return m_object != object; }

private:
    T *m_object = nullptr;
};

// A day between 1 January 1 and 31 December 9999, counted as Firebird does (days since
// 17 November 1858). The default is that day zero.
class ZRIBPP_EXPORT Date
{
public:
    Date() = default;
    Date(int year, int month, int day);
    void SetDate(int year, int month, int day);
    void SetDate(int days);
    void GetDate(int &year, int &month, int &day) const;
    int GetDate() const { return m_date; }
    int Year() const;
    int Month() const;
    int Day() const;
    void Today();
    bool operator==(const Date &other) const { return m_date == other.m_date; }
    bool operator!=(const Date &other) const { return m_date != other.m_date; }

protected:
    int m_date = 0;
};

// A time of day in ten-thousandths of a second since midnight.
class ZRIBPP_EXPORT Time
{
public:
    Time() = default;
    Time(int hour, int minute, int second, int tenthousandths = 0);
    void SetTime(int hour, int minute, int second, int tenthousandths = 0);
    void SetTime(int tm);
    void GetTime(int &hour, int &minute, int &second) const;
    void GetTime(int &hour, int &minute, int &second, int &tenthousandths) const;
    int GetTime() const { return m_time; }
    int Hours() const;
    int Minutes() const;
    int Seconds() const;
    int SubSeconds() const;
    void Now();
    bool operator==(const Time &other) const { return m_time == other.m_time; }
    bool operator!=(const Time &other) const { return m_time != other.m_time; }

protected:
    int m_time = 0;
};

class ZRIBPP_EXPORT Timestamp : public Date, public Time
{
public:
    Timestamp() = default;
    Timestamp(int year, int month, int day);
    Timestamp(int year, int month, int day, int hour, int minute, int second, int tenthousandths = 0);
    void Now();
    bool operator==(const Timestamp &other) const { return m_date == other.m_date && m_time == other.m_time; }
    bool operator!=(const Timestamp &other) const { return !(*this == other); }
};

class IDatabase;
class ITransaction;
class IStatement;
class IBlob;
class IRow;
class IEvents;
class IService;

using Database = Ptr<IDatabase>;
using Transaction = Ptr<ITransaction>;
using Statement = Ptr<IStatement>;
using Blob = Ptr<IBlob>;
using Row = Ptr<IRow>;
using Events = Ptr<IEvents>;
using Service = Ptr<IService>;

// What Statement::GetText reports when a column's text does not fit the caller's buffer.
struct TextTruncation
{
    int column;            // 1-based
    std::string table;
    std::string alias;
    int length;            // bytes of the column's text
    int capacity;          // bytes of the caller's buffer, the terminating zero included
};
using TextTruncationNotifier = void (*)(const TextTruncation &);

class ZRIBPP_EXPORT IDatabase
{
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;

    virtual const char *ServerName() const = 0;
    virtual const char *DatabaseName() const = 0;
    virtual const char *Username() const = 0;
    virtual const char *UserPassword() const = 0;
    virtual const char *RoleName() const = 0;
    virtual const char *CharSet() const = 0;
    virtual const char *CreateParams() const = 0;

    // Each non-null output receives its item.
    virtual void Info(int *ods, int *odsMinor, int *pageSize, int *pages, int *buffers, int *sweep,
                      bool *sync, bool *reserve) = 0;
    // The user name of every attachment to the database, as the server lists them.
    virtual void Users(std::vector<std::string> &users) = 0;
    virtual int Dialect() = 0;

    // Creates the database file with the creation parameters, then stays connected.
    virtual void Create(int dialect) = 0;
    virtual void Connect() = 0;
    // Whether this object holds an attachment; does not contact the server.
    virtual bool Connected() = 0;
    // Rolls back this object's started transactions, then detaches.
    virtual void Disconnect() = 0;
    virtual void Drop() = 0;
    // Cancels the operation running on this attachment; callable from any thread.
    virtual void CancelOperation() = 0;

    virtual void SetTextTruncationNotifier(TextTruncationNotifier notifier) = 0;
    virtual TextTruncationNotifier GetTextTruncationNotifier() const = 0;

protected:
    virtual ~IDatabase();
};

class ZRIBPP_EXPORT ITransaction
{
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;

    virtual void AttachDatabase(Database database, TAM access = amWrite, TIL isolation = ilConcurrency,
                                TLR lockResolution = lrWait, TFF flags = TFF(0)) = 0;
    virtual void DetachDatabase(Database database) = 0;
    virtual void Start() = 0;
    virtual bool Started() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual void CommitRetain() = 0;
    virtual void RollbackRetain() = 0;

protected:
    virtual ~ITransaction();
};

// Typed access to the values of a result row (shared by statements and fetched rows).
class ZRIBPP_EXPORT IRow
{
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;

    virtual int Columns() = 0;
    virtual int ColumnNum(const std::string &name) = 0;
    virtual const char *ColumnName(int column) = 0;
    virtual const char *ColumnAlias(int column) = 0;
    virtual const char *ColumnTable(int column) = 0;
    virtual SDT ColumnType(int column) = 0;
    virtual int ColumnSubtype(int column) = 0;
    virtual int ColumnSize(int column) = 0;
    // Digits after the decimal point of NUMERIC and DECIMAL columns, 0 otherwise.
    virtual int ColumnScale(int column) = 0;

    virtual bool IsNull(int column) = 0;
    // Every Get answers true when the column is NULL and then leaves the output alone.
    virtual bool Get(int column, bool &value) = 0;
    virtual bool Get(int column, std::string &value) = 0;
    virtual bool Get(int column, int16_t &value) = 0;
    virtual bool Get(int column, int32_t &value) = 0;
    // Integer getters give a scaled column's stored integer; float and double apply the scale.
    virtual bool Get(int column, int64_t &value) = 0;
    virtual bool Get(int column, float &value) = 0;
    virtual bool Get(int column, double &value) = 0;
    virtual bool Get(int column, Timestamp &value) = 0;
    virtual bool Get(int column, Date &value) = 0;
    virtual bool Get(int column, Time &value) = 0;

protected:
    virtual ~IRow();
};

class ZRIBPP_EXPORT IStatement : public IRow
{
public:
    virtual Database DatabasePtr() const = 0;
    virtual Transaction TransactionPtr() const = 0;

    virtual void Prepare(const std::string &sql) = 0;
    virtual bool Prepared() const = 0;
    virtual const std::string &Sql() const = 0;
    // Runs the prepared statement; with text, prepares the text first.
    virtual void Execute() = 0;
    virtual void Execute(const std::string &sql) = 0;
    // Runs a prepared SELECT under the cursor name, so that statements of the same attachment
    // can change its current row with "WHERE CURRENT OF <cursor>".
    virtual void CursorExecute(const std::string &cursor) = 0;
    // True when a row was fetched, false at the end of the result.
    virtual bool Fetch() = 0;
    virtual bool Fetch(Row &row) = 0;
    virtual void Close() = 0;
    virtual int AffectedRows() = 0;
    virtual STT Type() = 0;
    virtual void Plan(std::string &plan) = 0;

    virtual int Parameters() = 0;
    virtual SDT ParameterType(int parameter) = 0;
    virtual int ParameterSubtype(int parameter) = 0;
    virtual int ParameterSize(int parameter) = 0;
    virtual int ParameterScale(int parameter) = 0;

    virtual void SetNull(int parameter) = 0;
    virtual void Set(int parameter, bool value) = 0;
    virtual void Set(int parameter, const char *value) = 0;
    virtual void Set(int parameter, const void *bytes, int length) = 0;
    virtual void Set(int parameter, const std::string &value) = 0;
    virtual void Set(int parameter, int16_t value) = 0;
    virtual void Set(int parameter, int32_t value) = 0;
    virtual void Set(int parameter, int64_t value) = 0;
    virtual void Set(int parameter, float value) = 0;
    virtual void Set(int parameter, double value) = 0;
    virtual void Set(int parameter, const Timestamp &value) = 0;
    virtual void Set(int parameter, const Date &value) = 0;
    virtual void Set(int parameter, const Time &value) = 0;
    virtual void Set(int parameter, const Blob &value) = 0;

    using IRow::Get;
    // Points the given blob object at the column's blob.
    virtual bool Get(int column, Blob &value) = 0;
    // Copies at most capacity - 1 bytes of the column's text and a terminating zero; a longer
    // text is reported to the database's truncation notifier first. True when NULL.
    virtual bool GetText(int column, char *buffer, int capacity) = 0;
    // Relation alias of a result column (the name given to the table in the FROM clause).
    virtual const char *TableAlias(int column) = 0;

protected:
    ~IStatement() override;
};

class ZRIBPP_EXPORT IBlob
{
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;

    virtual void Create() = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void Cancel() = 0;
    virtual int Read(void *buffer, int size) = 0;
    virtual void Write(const void *buffer, int size) = 0;
    virtual void Info(int *size, int *largest, int *segments) = 0;
    // Whole-blob transfers: Save creates a new blob from the bytes, Load reads all of it.
    virtual void Save(const std::string &data) = 0;
    virtual void Load(std::string &data) = 0;

    virtual Database DatabasePtr() const = 0;
    virtual Transaction TransactionPtr() const = 0;

protected:
    virtual ~IBlob();
};

// Receiver of database events; called only from IEvents::Dispatch on the dispatching thread.
class ZRIBPP_EXPORT EventInterface
{
public:
    virtual void ibppEventHandler(Events events, const std::string &name, int count) = 0;
    virtual ~EventInterface();
};

class ZRIBPP_EXPORT IEvents
{
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;

    virtual void Add(const std::string &name, EventInterface *handler) = 0;
    virtual void Drop(const std::string &name) = 0;
    virtual void List(std::vector<std::string> &names) = 0;
    virtual void Clear() = 0;
    // Calls the handlers of the events posted since the last dispatch, once per name with
    // the number of postings.
    virtual void Dispatch() = 0;
    virtual Database DatabasePtr() const = 0;

protected:
    virtual ~IEvents();
};

class ZRIBPP_EXPORT IService
{
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;

    virtual void Connect() = 0;
    virtual bool Connected() = 0;
    virtual void Disconnect() = 0;
    virtual void GetVersion(std::string &version) = 0;

    virtual void Shutdown(const std::string &databaseFile, DSM mode, int timeoutSeconds) = 0;
    virtual void Restart(const std::string &databaseFile) = 0;
    virtual void StartBackup(const std::string &databaseFile, const std::string &backupFile,
                             BRF flags = BRF(0)) = 0;
    virtual void StartRestore(const std::string &backupFile, const std::string &databaseFile,
                              int pageSize = 0, BRF flags = BRF(0)) = 0;
    // The next output line of the running task; null when it has no more output.
    virtual const char *WaitMsg() = 0;
    // Waits until the running task ends.
    virtual void Wait() = 0;

protected:
    virtual ~IService();
};

// An empty server means a local (embedded) database; otherwise it is "host", "host/port" or
// any Firebird connection prefix, joined with the database by ':'.
ZRIBPP_EXPORT Database DatabaseFactory(const std::string &server, const std::string &database,
                                       const std::string &user, const std::string &password,
                                       const std::string &role, const std::string &charSet,
                                       const std::string &createParams);
ZRIBPP_EXPORT Database DatabaseFactory(const std::string &server, const std::string &database,
                                       const std::string &user, const std::string &password);
ZRIBPP_EXPORT Transaction TransactionFactory(Database database, TAM access = amWrite,
                                             TIL isolation = ilConcurrency, TLR lockResolution = lrWait,
                                             TFF flags = TFF(0));
ZRIBPP_EXPORT Statement StatementFactory(Database database, Transaction transaction);
ZRIBPP_EXPORT Statement StatementFactory(Database database, Transaction transaction, const std::string &sql);
ZRIBPP_EXPORT Blob BlobFactory(Database database, Transaction transaction);
ZRIBPP_EXPORT Events EventsFactory(Database database);
ZRIBPP_EXPORT Service ServiceFactory(const std::string &server, const std::string &user,
                                     const std::string &password);

// Folders (separated by ';' or ':') searched for the client library before the system's
// default, when it is first loaded.
ZRIBPP_EXPORT void ClientLibSearchPaths(const std::string &paths);
// Shuts the client library down and unloads it, so that the next use loads it again. Refused
// (false) while objects of the layer still exist.
ZRIBPP_EXPORT bool UnloadClientLibrary();

} // namespace IBPP
