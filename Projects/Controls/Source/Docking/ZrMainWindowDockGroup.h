#pragma once

#include "ZrControlsExport.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPair>

class QDockWidget;
class QMainWindow;

// A light grouping of a main window's docks: parent docks and child docks, listed only.
class ZRCONTROLS_EXPORT ZrMainWindowDockGroup : public QObject
{
    Q_OBJECT
public:
    enum ZrDockClosingFlag { closeThisOnEscape = 1, closeAllOnEscape = 2 };
    Q_DECLARE_FLAGS(ZrDockClosingFlags, ZrDockClosingFlag)
    Q_FLAG(ZrDockClosingFlags)

    ZrMainWindowDockGroup(const QIcon &icon, const QString &name, QMainWindow *mainWindow);
    ZrMainWindowDockGroup(const QString &name, QMainWindow *mainWindow);

    ZrMainWindowDockGroup &addParent(QDockWidget *dock, ZrDockClosingFlags flags);
    ZrMainWindowDockGroup &addChild(QDockWidget *dock, ZrDockClosingFlags flags);
    ZrMainWindowDockGroup &addChilds(const QList<QDockWidget *> &docks, ZrDockClosingFlags flags);

    QList<QDockWidget *> allParentDocks() const;
    QList<QDockWidget *> allChildDocks() const;
    // Parent docks, then child docks.
    QList<QDockWidget *> allDocks() const;
    bool hasParentDocks() const;
    bool hasChildDocks() const;
    // At least one parent dock is visible.
    bool isGroupVisible() const;
    bool isGroupHidden() const;
    QMainWindow *mainWindow() const;
    void setMainWindow(QMainWindow *mainWindow);

public slots:
    // These change nothing: the group only lists its docks.
    void showGroup();
    void hideGroup();
    void setGroupVisibility(bool visible);

signals:
    void visibilityChanged(bool visible);

private:
    QIcon m_icon;
    QString m_name;
    QList<QPair<QDockWidget *, ZrDockClosingFlags>> m_parents;
    QList<QPair<QDockWidget *, ZrDockClosingFlags>> m_children;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZrMainWindowDockGroup::ZrDockClosingFlags)
