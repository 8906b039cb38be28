#pragma once

#include "ZrBaseExport.h"
#include "ZrDataList.h"

#include <QList>

class ZrSqlContactFilter;

// The contact persons of one address in seven columns, with zebra rows and a column layout the
// user may change, kept in the database settings.
class ZRBASE_EXPORT ZrContactDataList : public ZrDataList
{
    Q_OBJECT

public:
    ZrContactDataList(ZrSqlDatabase &database, ZrWidget *parent);
    ~ZrContactDataList() override;

    int address() const;
    void setAddress(int id);
    // One id per row, in the order of the selection.
    QList<int> selectedIds();

    int columnCount(const QModelIndex &parent) const override;
    bool data(QVariant &value, const QModelIndex &index, int role) override;
    bool headerData(QVariant &value, int section, Qt::Orientation orientation, int role) const override;

protected slots:
    void setColumnWidth() override;

private slots:
    void saveSettings();

private:
    virtual QString buildField(const QString &name) const;

    ZrSqlContactFilter *m_filter;
};
