#pragma once

#include "ZrBaseExport.h"
#include "ZrDataList.h"

#include <QSet>

class ZrSqlIconFilter;

// A searchable list of the icons of sys_icons, one column with caption and picture, from which
// the caller takes the ids of the selected rows.
class ZRBASE_EXPORT ZrIconList : public ZrDataList
{
    Q_OBJECT

public:
    ZrIconList(ZrSqlDatabase &database, ZrWidget *parent);
    ~ZrIconList() override;

    int columnCount(const QModelIndex &parent) const override;
    bool data(QVariant &value, const QModelIndex &index, int role) override;
    bool headerData(QVariant &value, int section, Qt::Orientation orientation, int role) const override;

    QSet<int> selectedIds();
    // Restricts the list to these ids (none: all icons); a shown list loads again.
    void setIds(const QSet<int> &ids);

    void retranslateUi() override;

protected slots:
    void setColumnWidth() override;

private:
    ZrSqlIconFilter *m_filter;
};
