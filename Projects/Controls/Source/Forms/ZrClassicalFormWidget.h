#pragma once

#include "ZrClassicalFormRowBuilder.h"
#include "ZrControlsExport.h"

#include <QWidget>

class QAction;
class QGridLayout;
class QLayout;
class QPushButton;

// A two-column grid of rows (caption, inputs) kept at the top of the widget.
class ZRCONTROLS_EXPORT ZrClassicalFormWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZrClassicalFormWidget(QWidget *parent = nullptr);

    ZrClassicalFormRowBuilder row();
    QAction *addRow(const QString &caption, QWidget *widget);
    QAction *addRow(const QString &caption, QLayout *layout);
    QAction *addRow(QPushButton *button, QWidget *widget);
    QAction *addRow(QPushButton *button, QLayout *layout);

private:
    QGridLayout *m_grid = nullptr;
};
