#pragma once

#include "ZrBaseExport.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class ZrSqlGrid;
class ZrSqlGridBar;
class ZrSqlGridContextMenuPrivate;

// The SQL grid's context menu, built anew each time it is shown: the bar's button actions, the
// owner's actions, "Show deleted", and the multi-mark entries. Separators made by addSeparator
// belong to this object.
class ZRBASE_EXPORT ZrSqlGridContextMenu : public QObject
{
    Q_OBJECT

public:
    explicit ZrSqlGridContextMenu(ZrSqlGrid *grid, QObject *parent = nullptr);
    ~ZrSqlGridContextMenu() override;

    void addAction(QAction *action);
    void insertAction(int index, QAction *action);
    // An index outside the list is ignored.
    void removeAction(int index);
    void removeAction(QAction *action);
    void addSeparator();

    QMenu *menu();
    QAction *activateMultiMarkAction() const;
    const QAction *showDeletedAction() const;
    void setGridBar(ZrSqlGridBar *bar);

private:
    ZrSqlGridContextMenuPrivate *d;
};

class ZrSqlGridContextMenuPrivate : public QObject
{
    Q_OBJECT

public:
    explicit ZrSqlGridContextMenuPrivate(ZrSqlGrid *grid);

    ZrSqlGrid *m_grid;
    ZrSqlGridBar *m_gridBar = nullptr;
    QList<QAction *> m_actions;
    QMenu *m_menu;
    QAction *m_multiMark;
    QAction *m_showDeleted;
    QAction *m_invert;

public slots:
    void handleSelectionModeChange(bool aState);
    void handleShowDeletedChange();
    void handleInvertSelection();
};
