#pragma once

#include "ZrControlsExport.h"

#include <QList>
#include <QPointer>
#include <QTabBar>

#include <functional>

class QMenu;
class ZrRegister;
class ZrTabWidget;

// A tab bar with one ZrRegister per tab. A tab carries the address of its record as tab data,
// so the record moves with the tab when the user drags it. Records are not owned by the bar.
class ZRCONTROLS_EXPORT ZrTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit ZrTabBar(QWidget *parent = nullptr);
    ~ZrTabBar() override;

    void addRegister(ZrRegister &reg);
    void insertRegister(int index, ZrRegister &reg);
    // Removes the first record whose index is the given one.
    void removeRegister(int index);

    ZrRegister *getRegisterById(int id) const;
    // The record of the tab now shown at that position.
    ZrRegister *getRegisterByIndex(int index) const;
    // The position of the tab that carries the record, -1 when none does.
    int tabIndexOf(const ZrRegister *reg) const;
    int largestSortId() const;
    QList<ZrRegister *> registers() const;

    void setSortingEnable(bool enable);
    void setNonMoveableRegisters(const QList<int> &ids);
    QList<int> nonMoveableRegisters() const;
    // Not owned; a menu deleted by its owner is no longer shown.
    void setContextMenu(QMenu &menu);
    void setActionActivateCallback(std::function<void(ZrRegister *)> callback);
    void setCustomContextMenuEnable(bool enable);

signals:
    void sortingStateChanged(bool aState);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void onCustomContextMenuRequested(const QPoint &pos);
    void onTabMoved(int aFrom, int aTo);

private:
    friend class ZrTabWidget;

    void attach(int tabIndex, ZrRegister *reg);
    // Takes the record out of the list and closes the gaps in index and sortId behind it.
    void detach(ZrRegister *reg);

    QList<ZrRegister *> m_registers;
    QList<int> m_nonMoveableRegisters;
    QPointer<QMenu> m_contextMenu;
    std::function<void(ZrRegister *)> m_menuCallback;
    QMetaObject::Connection m_contextMenuConnection;
    bool m_sortingEnabled = false;
    bool m_customContextMenuEnabled = false;
};
