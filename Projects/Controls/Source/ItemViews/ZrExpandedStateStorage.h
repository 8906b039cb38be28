#pragma once

#include "ZrControlsExport.h"

#include <QModelIndex>
#include <QObject>
#include <QStack>
#include <QString>

#include <set>

class QAbstractItemModel;
class QTimer;
class ZrTreeView;

// Remembers which items of a tree view are expanded, keyed by the text of one data role, and
// puts that state back after the model was reset or its data changed.
class ZRCONTROLS_EXPORT ZrExpandedStateStorage : public QObject
{
    Q_OBJECT

public:
    explicit ZrExpandedStateStorage(QObject *parent = nullptr);
    ~ZrExpandedStateStorage() override;

    // The role is taken only together with a new view.
    void setModelAndView(QAbstractItemModel *model, ZrTreeView *view, int role);

    // Every key followed by the separator.
    QString saveExpandedState() const;
    void loadExpandedState(const QString &state);
    // [{"e":"key"},...]; loading leaves the view alone. Not an array: false, keys unchanged.
    // A bad element throws and leaves the keys unchanged too.
    QString saveExpandedStateToJSON() const;
    bool loadExpandedStateFromJSON(const QString &state);

    QString pushExpandedState();
    bool popExpandedState(bool restore);
    QString firstExpandedState() const;

    static const QString expandedStateSeparator;

public slots:
    void storeExpandedStateFromView();
    void restoreExpandedStateIntoViewAccumulated();
    void restoreExpandedStateIntoView();

private slots:
    void storeExpandedStateOfIndex(QModelIndex index);
    void storeCollapsedStateOfIndex(QModelIndex index);

private:
    void installModel();
    void deinstallModel();
    void installView();
    void deinstallView();
    QString keyOf(const QModelIndex &index) const;

    QAbstractItemModel *m_model = nullptr;
    ZrTreeView *m_view = nullptr;
    int m_keyRole = 0;
    QTimer *m_accumulationTimer = nullptr;
    std::set<QString> m_expandedKeys;
    QStack<QString> m_stateStack;
};
