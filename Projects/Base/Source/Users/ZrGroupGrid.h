#pragma once

#include "ZrBaseExport.h"
#include "ZrDataList.h"
#include "ZrSqlGroupFilter.h"

#include <QAbstractItemView>
#include <QSet>

class QKeyEvent;

// The user groups as a data list: the management form shows active flag, name, members and
// description; the selection form shows names with check boxes and collects the checked ids,
// which survive reloads of the list.
class ZRBASE_EXPORT ZrGroupGrid : public ZrDataList
{
    Q_OBJECT

public:
    enum ZrListType { SelectionList = 0, ManagementList = 1 };

    ZrGroupGrid(ZrSqlDatabase &database, const QSet<int> &markedIds, ZrListType listType,
                QAbstractItemView::SelectionMode selectionMode, ZrWidget *parent,
                bool withUserGroups, int excludeId, bool showDisabledGroups);

    void retranslateUi() override;
    bool headerData(QVariant &value, int section, Qt::Orientation orientation,
                    int role) const override;
    int columnCount(const QModelIndex &parent) const override;
    bool data(QVariant &value, const QModelIndex &index, int role) override;

    // -1 without a current row.
    int currentGroupId();
    const QSet<int> &selectedIds() const { return m_markedIds; }
    void setShowAlsoDisabledGroups(bool show);
    QString idField() const { return QStringLiteral("id"); }
    void insertMarkedGroup(int id) { m_markedIds.insert(id); }
    void removeMarkedGroup(int id) { m_markedIds.remove(id); }
    // The row's check state; an unset one is stored as false first.
    QVariant selectionExtendedData(const QModelIndex &index);
    void setCheckedData(const QModelIndex &index);
    ZrListType listType() const { return m_listType; }

signals:
    void accept();

protected slots:
    void setColumnWidth() override;

private slots:
    void setCheckedState(const QModelIndex &aIndex);
    void saveMarkedGroups();
    void setMarkedGroups();
    void searchKeyFiltered(int aKeys, Qt::KeyboardModifier aModifier);
    void tvDataKeyPressed(QKeyEvent *aEvent);

private:
    int rowId(const QModelIndex &index);
    bool membersData(QVariant &value, const QModelIndex &index, int role);

    ZrSqlGroupFilter m_filter;
    ZrListType m_listType;
    QAbstractItemView::SelectionMode m_selectionMode;
    QSet<int> m_markedIds;
};
