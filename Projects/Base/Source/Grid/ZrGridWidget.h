#pragma once

#include "ZrBaseExport.h"

#include "ZrLockTypes.h"
#include "ZrWidget.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class ZrAction;
class ZrGridDebugWin;
class ZrGridFindWin;
class ZrGridModel;
class ZrHeaderView;
class ZrLockObject;
class ZrSqlDatabase;
class ZrSqlGridBuffer;
class ZrTreeView;

// The ready-made grid: a find bar over a tree view of a grid model on an SQL grid buffer. It
// keeps the header layout in a setting, offers multi mark, CSV export, key requests for add,
// delete, edit and the clipboard, row locks, the ORDER BY of the current sort and a debug window
// of the query's statements. Subclasses fill in the hooks. GUI thread only.
class ZRBASE_EXPORT ZrGridWidget : public ZrWidget
{
    Q_OBJECT

public:
    enum Actions { CsvExportAction = 0, MultiMarkAction = 1, MarkAllAction = 2, MarkNoneAction = 3, MarkInvertAction = 4 };
    Q_ENUM(Actions)

    // Header roles answered by callbacks the owner registers on the model.
    enum OrderByRole { OrderByExpressionRole = Qt::UserRole + 10, OrderByNumberRole = Qt::UserRole + 11 };

    ZrGridWidget(ZrSqlDatabase &database, QWidget *parent = nullptr);
    ~ZrGridWidget() override;

    // The widget owns the models it is given; the previous one is deleted later.
    void setModel(ZrGridModel *model);
    ZrGridModel *model();
    const ZrGridModel *model() const;
    ZrTreeView *view();
    const ZrTreeView *view() const;
    ZrGridFindWin &findBar();
    std::shared_ptr<ZrSqlGridBuffer> buffer() const;
    ZrSqlDatabase &database();
    QMenu &contextMenu();
    const QPair<int, Qt::SortOrder> &currentSort() const;

    // Null for a key outside the table.
    ZrAction *getAction(ZrGridWidget::Actions key);

    // True when the trimmed name differs from the current one.
    bool setColumnSettingName(const QString &name);
    QString columnSettingName() const;
    void setMultiMarkSetting(const QString &name);
    QString multiMarkSetting() const;
    void setMultiMarkNotifySetting(const QString &name);
    QString multiMarkNotifySetting() const;
    void setShowDeletedSetting(const QString &name);
    QString showDeletedSetting() const;
    QString progressAverageSetting() const;
    void setProgressAverageSetting(const QString &name);

    bool editable() const;
    void setShowContextMenu(bool show);
    void setModifierLeftClickAllowed(bool allowed);
    void setRestoreColumnSorting(bool restore);
    void setLockType(ZrLockTypes type);
    ZrLockTypes lockType() const;

    void setCurrentModelIndex(const QModelIndex &index);
    void invalidateById(int id);
    QModelIndex markedItem() const;
    // The marked rows, or the selected rows when none is marked.
    QList<QModelIndex> markedItems() const;
    QList<int> markedIds() const;
    void buildOrderBy(QString &orderBy, QList<int> &columns);

    void lockRows(QList<QModelIndex> &indexes);
    void unlockRow(const QModelIndex &index);
    void unlockRows(QList<QModelIndex> &indexes);

    void retranslateUi() override;

signals:
    void doubleClicked(QModelIndex aIndex);
    void returnPressed(QModelIndex aIndex);
    void copyPressed();
    void pastePressed();
    void cutPressed();

public slots:
    virtual void setEditable(bool editable);
    virtual void refresh();
    void csvExport();
    virtual void toggleMultiMark(bool aDoNotShowMessage = false);
    void multiMarkAll();
    void multiMarkNone();
    void multiMarkInvert();
    void selectById(int aId);
    void selectFirst();

protected:
    ZrGridWidget(ZrSqlDatabase &database, const std::function<std::shared_ptr<ZrSqlGridBuffer>()> &bufferFactory,
                 QWidget *parent = nullptr);

    virtual void initColumns(ZrHeaderView &header);
    virtual void initContextMenu(QMenu &menu);
    virtual void clearPreview();

    void unlockRows(const QList<int> &ids);
    void debugLog(const QString &idSql, const QList<QVariant> &idParams, const QString &dataSql,
                  const QList<QVariant> &dataParams, const QString &childSql, const QList<QVariant> &childParams);

    void firstShowEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

protected slots:
    virtual bool handleContextAction(QModelIndex aIndex);
    void sort(int aColumnIndex, Qt::SortOrder aOrder);
    virtual void sort(int aColumnIndex, Qt::SortOrder aOrder, bool aRefresh, int aSecondColumn);
    virtual void updateCurrentItem(QModelIndex aCurrent, QModelIndex aPrevious);
    virtual void startWaitingForExecution();
    virtual void stopWaitingForExecution();
    void initColumnsInternal();
    void keyPressEvent(QKeyEvent *aEvent) override;
    virtual void add();
    virtual void deleteItems(int aId = 0);

private slots:
    virtual void edit(const QModelIndex *aIndex = nullptr);
    void selectId(QVariant aId, QModelIndex aIndex);
    void saveHeaderSettings();
    void initHeaderModifyConnect();
    void handleFocusQueue();
    void handleReturnPress();
    void handleActivate(QModelIndex aIndex);
    void onDebugAction();
    void handleFetchStarted();

private:
    void translateActions();
    void setSortIndicatorSilently();
    void scrollToTopLess(const QModelIndex &index);
    void releaseLock(int id);

    QPair<int, Qt::SortOrder> m_currentSort {0, Qt::AscendingOrder};
    int m_secondSortColumn = -1;
    ZrSqlDatabase &m_database;
    std::shared_ptr<ZrSqlGridBuffer> m_buffer;
    QMap<int, ZrLockObject *> m_rowLocks;
    QMenu *m_contextMenu = nullptr;
    QHash<int, ZrAction *> m_actions;
    ZrGridFindWin *m_findBar = nullptr;
    ZrTreeView *m_view = nullptr;
    ZrGridDebugWin *m_debugWin = nullptr;
    bool m_showContextMenu = true;
    bool m_modifierLeftClickAllowed = false;
    bool m_editable = true;
    bool m_restoreColumnSorting = true;
    bool m_waitingForExecution = false;
    bool m_editableBeforeWaiting = false;
    QWidget *m_focusBeforeWaiting = nullptr;
    int m_horizontalScrollPosition = 0;
    ZrLockTypes m_lockType = LockNone;
    QString m_columnSettingName;
    QString m_multiMarkSetting;
    QString m_multiMarkNotifySetting;
    QString m_showDeletedSetting;
};

// The record id of every index, in list order.
ZRBASE_EXPORT std::vector<int> QModelIndexListToIntArray(const QList<QModelIndex> &indexes);
// The set's values in its iteration order.
ZRBASE_EXPORT std::vector<int> QSetToIntArray(const QSet<int> &values);
