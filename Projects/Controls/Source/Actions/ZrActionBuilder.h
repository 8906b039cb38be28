#pragma once

#include "ZrControlsExport.h"

#include <QByteArray>
#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <QVariant>
#include <QVector>

class QAction;
class QMenu;
class QObject;
class QToolBar;
class ZrAction;

// Collects the properties of an action, then builds a new ZrAction or writes them into an
// existing action. Every field is applied, set or not.
class ZRCONTROLS_EXPORT ZrActionBuilder
{
public:
    static ZrActionBuilder anAction(QObject *parent);

    ZrActionBuilder &withText(const QString &text);
    ZrActionBuilder &withIcon(const QIcon &icon);
    ZrActionBuilder &withStockIcon(const QString &name);
    // The icon at the index; an index outside the vector leaves the icon as it was.
    ZrActionBuilder &withBitmapIcon(int index, const QVector<QIcon> &icons);
    ZrActionBuilder &withStatusTip(const QString &tip);
    ZrActionBuilder &withToolTip(const QString &tip);
    // The key sequence in native text form.
    ZrActionBuilder &withShortCut(const QString &shortcut);
    ZrActionBuilder &withData(const QVariant &data);
    ZrActionBuilder &withCheckable();
    // slot as SLOT() writes it ("1open()"); connected to triggered().
    ZrActionBuilder &withReceiver(QObject *receiver, const char *slot);

    ZrAction *build();
    ZrAction *buildAndAddTo(QMenu *menu);
    ZrAction *buildAndAddTo(QToolBar *toolBar);
    void applyTo(QAction *action);

private:
    explicit ZrActionBuilder(QObject *parent);

    QObject *m_parent = nullptr;
    QString m_text;
    QIcon m_icon;
    QString m_statusTip;
    QString m_toolTip;
    QKeySequence m_shortcut;
    QObject *m_receiver = nullptr;
    QByteArray m_slot;
    QVariant m_data;
    bool m_checkable = false;
};
