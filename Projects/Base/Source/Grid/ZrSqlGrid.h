#pragma once

#include "ZrBaseExport.h"
#include "ZrProxyGridModel.h"
#include "ZrSqlKey.h"
#include "ZrSqlVariantList.h"
#include "ZrWidget.h"

#include <QStack>

#include <functional>
#include <memory>

class QIdentityProxyModel;
class ZrGridColumnManager;
class ZrGridManager;
class ZrSqlGridBuffer;
class ZrSqlGridContextMenu;
class ZrSqlGridPrivate;
class ZrTreeView;

// The SQL-backed list: the id statement chooses and orders the records, the data statement reads
// one record by id when its row is shown. Set both, then load; failures are pushed onto the error
// stack and answered with false, nothing is thrown. Values reach the SQL only as parameters; the
// custom ORDER BY text is the calling program's own SQL and is used as it is. GUI thread.
class ZRBASE_EXPORT ZrSqlGrid : public ZrWidget
{
    Q_OBJECT

public:
    enum SelectionMode { SingleSelection = 0, ExtendedSelection = 1, MultiMark = 2 };
    Q_ENUM(SelectionMode)

    explicit ZrSqlGrid(QWidget *parent = nullptr,
                       const std::shared_ptr<ZrSqlGridBuffer> &buffer = std::shared_ptr<ZrSqlGridBuffer>());
    ~ZrSqlGrid() override;

    bool setIdSql(const QString &sql, const ZrSqlVariantList &parameters = ZrSqlVariantList());
    bool setDataSql(const QString &sql, bool prepare = true, const ZrSqlVariantList &parameters = ZrSqlVariantList());
    // The id query as load prepares it, and its parameters.
    QString sqlID() const;
    ZrSqlVariantList sqlIDParameters() const;
    // The text is SQL of the calling program, appended as it is; empty turns the clause off.
    void setCustomOrderBy(const QString &orderBy);
    void setCustomOrderClause(bool enabled);
    bool isCustomOrderClauseEnabled() const;

    void append(int id);
    void removeRow(int row);
    std::shared_ptr<ZrSqlGridBuffer> buffer() const;
    ZrGridColumnManager *columnManager() const;
    ZrGridManager *manager() const;
    ZrSqlGridContextMenu *menu() const;
    ZrTreeView *view() const;
    QAbstractItemModel *model();
    const QAbstractItemModel *model() const;
    void setColumnNames(const QStringList &names);

    int currentId() const;
    QList<int> currentIds() const;
    void selectById(int id);
    void selectByRow(int row);
    SelectionMode selectionMode() const;
    void setSelectionMode(SelectionMode mode);

    void setHandleContextActionFunction(const std::function<void(const QModelIndex &)> &function);

    void setProxyFunction(const ZrProxyGridModel::DataFunction &function, int role, int column);
    void setDataProxyFunction(const ZrProxyGridModel::SetDataFunction &function, int role, int column);
    void setHeaderProxyFunction(const ZrProxyGridModel::HeaderFunction &function, int role, int section);
    void setItemFlagProxyFunction(const ZrProxyGridModel::ItemFlagFunction &function, int column);
    void removeProxyFunction(int role, int column);
    void setProxyModel(QIdentityProxyModel *proxy);

    const QStack<QString> &errorStack() const;
    QString lastError() const;

    ZrSqlGridPrivate *d_func() { return d; }
    const ZrSqlGridPrivate *d_func() const { return d; }

signals:
    void columnNamesChanged();
    void beforeLoaded();
    void editRequested();
    void addRequested();
    void removeRequested();
    void selectionChanged();
    void selectionModeChanged(ZrSqlGrid::SelectionMode aMode);
    void loaded();
    void itemSorted(ZrSqlKey aId, int aOldSortId, int aNewSortId);

public slots:
    void setCurrentSortIndex(int aIndex, Qt::SortOrder aOrder = Qt::AscendingOrder);
    void setCurrentSortIndex(int aIndex, Qt::SortOrder aOrder, bool aRefresh);
    virtual bool load();
    void clearSelection();
    void setEnableHeaderSettings(bool aEnabled);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void setSectionVisible(unsigned int column, bool visible);
    void moveSection(unsigned int column, unsigned int &position);
    void resizeSection(unsigned int column, unsigned int width);
    unsigned int logicalToVisualIndex(unsigned int section) const;

protected slots:
    virtual bool handleContextAction(QModelIndex index);

private:
    ZrSqlGridPrivate *d;
    std::function<void(const QModelIndex &)> m_contextActionFunction;
};

// Header and data functions for columns many tables share.
extern "C" {
ZRBASE_EXPORT QVariant _d_headerData_Creationdate(int section, const QVariant &value, int role);
ZRBASE_EXPORT QVariant _d_headerData_Lastchangedate(int section, const QVariant &value, int role);
ZRBASE_EXPORT QVariant _d_headerData_Name(int section, const QVariant &value, int role);
ZRBASE_EXPORT QVariant _d_headerData_Sortid(int section, const QVariant &value, int role);
ZRBASE_EXPORT QVariant _d_headerData_Usercreated(int section, const QVariant &value, int role);
ZRBASE_EXPORT QVariant _d_headerData_Userlastchanged(int section, const QVariant &value, int role);
ZRBASE_EXPORT QVariant _d_headerData_id(int section, const QVariant &value, int role);
ZRBASE_EXPORT QVariant _d_headerData_user_deco(int section, const QVariant &value, int role);
}
