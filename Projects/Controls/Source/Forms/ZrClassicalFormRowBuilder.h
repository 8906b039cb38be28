#pragma once

#include "ZrControlsExport.h"

#include <QList>
#include <QString>
#include <Qt>

class QAction;
class QGridLayout;
class QLayout;
class QObject;
class QPushButton;
class QWidget;
class ZrClassicalFormErrorLabel;

// Puts one row of a classical form together: a caption (label or button) and the inputs side by
// side, optionally with a message line. Every with-call changes this builder and returns a copy.
class ZRCONTROLS_EXPORT ZrClassicalFormRowBuilder
{
public:
    ZrClassicalFormRowBuilder(QGridLayout *grid, QWidget *parent);

    ZrClassicalFormRowBuilder withLabel(const QString &text, Qt::Alignment alignment = Qt::AlignVCenter);
    ZrClassicalFormRowBuilder withButtonInsteadOfLabel(QPushButton *button);
    ZrClassicalFormRowBuilder withWidget(QWidget *widget, int stretch = 0);
    ZrClassicalFormRowBuilder withLayout(QLayout *layout, int stretch = 0);
    // signal as SIGNAL() writes it, delivering the text (QString).
    ZrClassicalFormRowBuilder withError(QObject *sender, const char *signal);
    ZrClassicalFormRowBuilder withWarning(QObject *sender, const char *signal);

    // Adds the row to the grid; its checkable action shows and hides the row.
    QAction *build();

private:
    struct Item
    {
        QObject *object;
        int stretch;
    };

    ZrClassicalFormErrorLabel *messageLine();

    QWidget *m_parent = nullptr;
    QGridLayout *m_grid = nullptr;
    QString m_caption;
    QList<Item> m_items;
    ZrClassicalFormErrorLabel *m_messageLine = nullptr;
    QPushButton *m_captionButton = nullptr;
    Qt::Alignment m_captionAlignment = Qt::AlignVCenter;
};
