#pragma once

#include "ZrBaseExport.h"

#include "Ibpp.h"
#include "ZrPlugInFile.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QTextCodec;
class ZrPlugInTable;
class ZrProgMeter;

enum ZrFieldFunc { ZrFieldFuncValue = 1, ZrFieldFuncAddMaxVal = 2 };

// One reference entry of a table header.
struct ZRBASE_EXPORT ZrSubRef
{
    QString masterTableName;
    ZrPlugInTable *masterTable = nullptr;
    QString masterField;
    QString refTableName;
    ZrPlugInTable *refTable = nullptr;
    QString refField;
    QString condition;
};

// How one id of the file was mapped in the target.
struct ZRBASE_EXPORT ZrIdList
{
    int oldId = 0;
    int newId = 0;
    bool isNew = true;
};

// One field of a plug-in table and the current record's value of it.
class ZRBASE_EXPORT ZrPlugInField
{
public:
    enum ParamIndex { InsertParam = 0, KeyParam = 1, KeyNullParam = 2 };
    // The client layer's type numbers, extended by the boolean flag type.
    enum Type { Array, Blob, Date, Time, Timestamp, String, Smallint, Integer, Bigint, Float, Double, Boolean };

    ZrPlugInField();

    // 0, or 1 for an unknown type code.
    int readHeader(ZrPlugInFile &file);
    int read(ZrPlugInFile &file);
    void prepare(IBPP::Database database, IBPP::Transaction transaction);
    int write(IBPP::Statement &insert, IBPP::Statement &lookup);
    int write(IBPP::Statement &insert, IBPP::Statement &lookup, int value);

    int getBlob(IBPP::Blob &blob, const QTextCodec *codec);
    int getString(std::string &value, const QTextCodec *codec) const;
    int getBool(std::string &value) const;
    int getInt16(short &value) const;
    int getInt32(int &value) const;
    int getInt64(qint64 &value) const;
    int getFloat(float &value) const;
    int getDouble(double &value) const;
    // 1 with the value unless it is null or the empty timestamp.
    int getTimestamp(IBPP::Timestamp &value) const;

    qint64 getMaxVal() const;
    void setMaxVal(qint64 value) { m_maxValue = value; }
    int hasMaxVal() const { return m_maxValue != -1; }
    unsigned short getParam(ParamIndex index) const { return m_params[index]; }
    void setParam(ParamIndex index, unsigned short position) { m_params[index] = position; }
    void setMasterRef(ZrPlugInTable *table, ZrSubRef *reference);
    ZrPlugInTable *getMasterTable() const { return m_masterTable; }
    ZrSubRef *getMasterRef() const { return m_masterRef; }
    int hasMasterRef() const { return m_masterRef != nullptr; }
    ZrFieldFunc getFieldFunction() const { return m_function; }
    QString getName() const { return m_name; }
    int getType() const { return m_type; }
    int isNumeric() const { return m_type == Smallint || m_type == Integer || m_type == Bigint; }
    int isValid() const { return m_valid; }
    void setValid(int valid) { m_valid = valid; }

    // The target column's name in the catalogue's spelling, once prepared.
    QString column() const { return m_column; }
    void setColumn(const QString &column) { m_column = column; }
    bool isNull() const { return m_null; }
    QVariant value() const { return m_value; }
    const ZrPlugInTimestamp &timestamp() const { return m_timestamp; }

private:
    void bind(IBPP::Statement &insert, IBPP::Statement &lookup, const std::function<void(IBPP::Statement &, int)> &set,
              bool withNullParam);

    const QTextCodec *m_codec = nullptr;
    int m_valid = 0;
    QString m_name;
    QString m_column;
    int m_type = Array;
    short m_size = 0;
    IBPP::Blob m_blob;
    QByteArray m_blobBytes;
    ZrFieldFunc m_function = ZrFieldFuncValue;
    qint64 m_maxValue = -1;
    unsigned short m_params[3] = {0, 0, 0};
    ZrPlugInTable *m_masterTable = nullptr;
    ZrSubRef *m_masterRef = nullptr;
    bool m_null = false;
    QVariant m_value;
    ZrPlugInTimestamp m_timestamp;
};

// A table described in a plug-in file: reads its description, matches it against the target
// table, inserts the records and keeps how every id of the file was mapped. Names from the file
// reach SQL only as quoted identifiers of names found in the target's catalogue.
class ZRBASE_EXPORT ZrPlugInTable
{
public:
    ZrPlugInTable(IBPP::Database database, ZrProgMeter *meter);
    ~ZrPlugInTable();
    ZrPlugInTable(const ZrPlugInTable &) = delete;
    ZrPlugInTable &operator=(const ZrPlugInTable &) = delete;

    // 0, or 1 when the description is damaged or names a key that is no field.
    int readHeader(ZrPlugInFile &file);
    // Whether the last failure was already shown to the user.
    bool failureShown() const { return m_failureShown; }
    // 0; 1 when the table does not fit the target (message shown); 10 on a client-library error.
    int prepareSql(IBPP::Transaction transaction);
    // Binds the current value of a field; client-library errors propagate.
    void setFieldValue(unsigned short index);
    // 0, or 10 on a client-library error (message shown).
    int insertRecord();
    void calcMaxVal(ZrPlugInField *field);
    int getNewId(int value) const;
    void setMasterRef(const QString &fieldName, ZrPlugInTable *master, ZrSubRef *reference);
    void progNotify(const QString &text);

    int commitDirect() const { return m_commitDirect; }
    unsigned short countFields() const { return (unsigned short)m_fields.size(); }
    unsigned short countSubTables() const { return (unsigned short)m_references.size(); }
    int countIdList() const { return int(m_idItems.size()); }
    int isPrepared() const { return bool(m_insert); }
    QString getName() const { return m_name; }
    ZrPlugInField *getField(unsigned short index) const { return m_fields.at(index).get(); }
    ZrSubRef *getSubRef(unsigned short index) const { return m_references.at(index).get(); }
    ZrIdList *getIdItem(unsigned int index) const { return m_idItems.at(index).get(); }

    // The target table's name as the catalogue spells it (empty before prepareSql).
    QString tableName() const { return m_tableName; }
    // The target column of a field name, compared without case; empty when there is none.
    QString columnOf(const QString &fieldName) const;

    // The catalogue's spelling of a table named as an unquoted identifier; empty when the name is
    // no such identifier or no such table exists.
    static QString resolveTable(const IBPP::Database &database, const IBPP::Transaction &transaction,
                                const QString &name);
    // The table's columns in the catalogue's spelling, in position order.
    static QStringList tableColumns(const IBPP::Database &database, const IBPP::Transaction &transaction,
                                    const QString &table);
    static QString quoted(const QString &identifier);

private:
    int genId(int oldId);
    int getNewMasterVal(ZrPlugInField *field, int value) const;
    int fieldIsNumeric(const QString &name) const;

    ZrProgMeter *m_progMeter = nullptr;
    int m_commitDirect = 0;
    IBPP::Database m_database;
    IBPP::Transaction m_transaction;
    IBPP::Statement m_insert;
    IBPP::Statement m_lookup;
    IBPP::Statement m_generator;
    QString m_name;
    QString m_tableName;
    QStringList m_columns;
    std::vector<std::unique_ptr<ZrSubRef>> m_references;
    std::vector<std::unique_ptr<ZrIdList>> m_idItems;
    std::vector<std::unique_ptr<ZrPlugInField>> m_fields;
    std::vector<ZrPlugInField *> m_keyFields;
    const QTextCodec *m_databaseCodec = nullptr;
    bool m_recordHasIdItem = false;
    bool m_failureShown = false;
};
