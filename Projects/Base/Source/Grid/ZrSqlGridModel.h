#pragma once

#include "ZrBaseExport.h"
#include "ZrTableGridModel.h"

#include <QPointer>

class ZrGridColumnManager;

// The table model of the SQL grid: view columns are mapped to the column manager's logical
// columns (hidden and moved columns), a check box column can follow the last visible one, and
// the checked rows are kept as record ids, so they survive reloads in another order.
class ZRBASE_EXPORT ZrSqlGridModel : public ZrTableGridModel
{
    Q_OBJECT

public:
    explicit ZrSqlGridModel(const std::shared_ptr<ZrSqlGridBuffer> &buffer, QObject *parent = nullptr);
    ~ZrSqlGridModel() override;

    void setColumnManager(ZrGridColumnManager *manager);
    ZrGridColumnManager *columnManager() const { return m_columnManager; }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    using ZrTableGridModel::data;
    QVariant data(const QModelIndex &index, int role) override;
    bool checkStateChanged(const QModelIndex &index, Qt::CheckState state) override;
    Qt::CheckState checkState(const QModelIndex &index) override;

    QList<int> checkedIds() const { return m_checkedIds; }
    void setMultiMarkEnabled(bool enabled);

signals:
    void checksChanged();

public slots:
    void clearChecks();
    void handleColumnVisibilityChange(int aIndex, bool aVisible);

protected:
    QModelIndex viewIndex(const QModelIndex &index) const override;

private:
    QModelIndex translated(const QModelIndex &index) const;

    QList<int> m_checkedIds;
    QPointer<ZrGridColumnManager> m_columnManager;
};
