/*
 * Translates a column number into the attribute that the model's header names for it, and passes
 * the sort order on unchanged.
 */
#include "ZrSortColumnToAttributes.h"

#include <QAbstractItemModel>

ZrSortColumnToAttributes::ZrSortColumnToAttributes(int role, QObject *parent)
    : QObject(parent)
    , m_role(role)
{
}

ZrSortColumnToAttributes::~ZrSortColumnToAttributes() = default;

void ZrSortColumnToAttributes::setModel(QAbstractItemModel *model)
{
    m_model = model;
}

void ZrSortColumnToAttributes::updateSort(int column, Qt::SortOrder order)
{
    if (!m_model)
        return;
    const QVariant attribute = m_model->headerData(column, Qt::Horizontal, m_role);
    // A section without an attribute emits nothing, so the previous sort stays in force for
    // receivers.
    if (attribute.isValid())
        emit sortChanged(attribute.toInt(), order);
}
