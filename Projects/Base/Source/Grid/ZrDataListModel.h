/*
 * Declares a table model that joins three sources: a buffer holding the rows, two asynchronous
 * statements delivering keys and column descriptions, and a list whose hooks may override answers.
 * execute is the entry point and rebuilds the columns on each call. Columns registered with
 * insertFixColumn are merged in again every time, while those from appendColumn last until the
 * next rebuild.
 */
#pragma once

#include "ZrBaseExport.h"
#include "ZrDataColumns.h"
#include "ZrTableGridModel.h"

#include <QList>
#include <QPair>
#include <QStringList>

class ZrAbstractSqlFilter;
class ZrDataList;
class ZrSqlDatabase;
class ZrSqlStatementAsync;
class ZrSqlTransaction;

// The model of a data list: columns described from the data statement and the caption
// catalogue; the owning list's hooks answer before the model does.
class ZRBASE_EXPORT ZrDataListModel : public ZrTableGridModel
{
    Q_OBJECT

public:
    ZrDataListModel(ZrDataList *list, ZrSqlDatabase &database, const std::shared_ptr<ZrSqlGridBuffer> &buffer,
                    QObject *parent);
    ~ZrDataListModel() override;

    void execute(const QString &idSql, const QString &dataSql, const ZrAbstractSqlFilter &filter);
    void appendColumn(ZrSqlGeneratorField &field);
    void insertFixColumn(int position, ZrSqlGeneratorField &field);
    bool setHeaderDisplayRole(int section, const QVariant &value);
    const ZrDataColumns &columns() const { return m_columns; }

    QVariant gridData(const QModelIndex &index, int role);
    // createIndex is protected in QAbstractItemModel; this lets code outside the model, such as a
    // list's index hook, build indexes that belong to it.
    QModelIndex createModelIndex(int row, int column, void *pointer) const { return createIndex(row, column, pointer); }
    ZrSqlDatabase &database() const { return *m_database; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // This override would hide the other data overloads of the base, hence the using declaration
    // below.
    QVariant data(const QModelIndex &index, int role) override;
    using ZrTableGridModel::data;

signals:
    // Emitted by execute after the model reset and before the key query starts.
    void loaded(QList<ZrSqlGeneratorField> aColumns);
    void fetchFinished();
    void modelDataChanged(QModelIndex aTopLeft, QModelIndex aBottomRight);

private slots:
    void setHeaders(QList<ZrSqlGeneratorField> aColumns);

private:
    QList<ZrSqlGeneratorField> loadHeaders(const ZrAbstractSqlFilter &filter);
    // Reads the display header of every column of the prepared data statement, unless they were
    // read for the same statement text before.
    void readCaptions(const QString &dataSql);

    ZrDataColumns m_columns;
    // Wanted position and column, in order of registration; loadHeaders applies them in that
    // order.
    QList<QPair<int, ZrSqlGeneratorField>> m_fixColumns;
    ZrDataList *m_list;
    ZrSqlDatabase *m_database;
    // Shared by both statements and the caption lookup, so it has to outlive them.
    ZrSqlTransaction *m_transaction;
    ZrSqlStatementAsync *m_fetch;
    ZrSqlStatementAsync *m_data;
    bool m_flag = false;
    // The statement text m_captions belongs to; empty while there is no complete set.
    QString m_captionsSql;
    QStringList m_captions;
};
