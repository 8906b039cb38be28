#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QList>
#include <QTabWidget>

class ZrRegister;
class ZrTabBar;

// The suite's tab widget: a ZrTabBar with one ZrRegister per tab. Records it creates itself are
// its own and go with their tab; a record passed in stays the caller's.
class ZRCONTROLS_EXPORT ZrTabWidget : public QTabWidget, public ZrDpiAwareWidget<ZrTabWidget>
{
    Q_OBJECT

public:
    explicit ZrTabWidget(QWidget *parent = nullptr);
    ~ZrTabWidget() override;

    ZrTabBar *tabBar() const;

    int addTab(QWidget *widget, const QIcon &icon, const QString &text);
    int addTab(QWidget *widget, const QIcon &icon, int id, QString &text);
    int addTab(QWidget *widget, const QString &text);
    // -1 for a null record.
    int addTab(QWidget *widget, ZrRegister *reg);

    int insertTab(int index, QWidget *widget, const QIcon &icon, const QString &text);
    int insertTab(int index, QWidget *widget, const QIcon &icon, int id, const QString &text);
    int insertTab(int index, QWidget *widget, const QString &text);
    int insertTab(int index, QWidget *widget, ZrRegister *reg);

    // Without force a tab whose record is not removable stays.
    void removeTab(int index, bool force);
    // Removes every tab, the not removable ones too.
    void clear();

    void setCurrentIndexById(int id);
    void setTabIcon(int index, const QIcon &icon);
    void setTabText(int index, const QString &text);
    void setTabMoveable(int index, bool moveable);

private:
    int addOwnTab(int index, QWidget *widget, const QIcon &icon, int id, const QString &text, bool insert);
    int addRegisteredTab(int index, QWidget *widget, ZrRegister *reg, bool insert);
    void removeTabAndRecord(int index);

    ZrTabBar *m_tabBar;
    QList<ZrRegister *> m_ownRegisters;
};
