/*
 * Keeps form rows in a grid above a stretch, so that spare height goes below them. Each addRow
 * overload runs a fresh builder from row() through to build() and returns the action of the new
 * row; callers who need a message line or several inputs use row() themselves, and nothing reaches
 * the grid until they call build().
 */
#include "ZrClassicalFormWidget.h"

#include <QGridLayout>
#include <QVBoxLayout>

ZrClassicalFormWidget::ZrClassicalFormWidget(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_grid);
    layout->addStretch();
}

ZrClassicalFormRowBuilder ZrClassicalFormWidget::row()
{
    return ZrClassicalFormRowBuilder(m_grid, this);
}

QAction *ZrClassicalFormWidget::addRow(const QString &caption, QWidget *widget)
{
    return row().withLabel(caption, Qt::AlignVCenter).withWidget(widget, 0).build();
}

QAction *ZrClassicalFormWidget::addRow(const QString &caption, QLayout *layout)
{
    return row().withLabel(caption, Qt::AlignVCenter).withLayout(layout, 0).build();
}

QAction *ZrClassicalFormWidget::addRow(QPushButton *button, QWidget *widget)
{
    return row().withButtonInsteadOfLabel(button).withWidget(widget, 0).build();
}

QAction *ZrClassicalFormWidget::addRow(QPushButton *button, QLayout *layout)
{
    return row().withButtonInsteadOfLabel(button).withLayout(layout, 0).build();
}
