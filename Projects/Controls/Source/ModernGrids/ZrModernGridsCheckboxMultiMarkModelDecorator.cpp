/*
 * Lays a check box over one column of the source without storing any check state. Reads of
 * Qt::CheckStateRole in that column ask the getter and writes go to the setter, while other roles
 * and columns pass to the base. The two callbacks must therefore share their state, since a view
 * sees a tick only when the getter reports it.
 */
#include "ZrModernGridsCheckboxMultiMarkModelDecorator.h"

using namespace ZrModernGrids;

CheckboxMultiMarkModelDecorator::CheckboxMultiMarkModelDecorator(int column, Setter setter, Getter getter,
                                                                 QObject *parent)
    : IdentityProxyModel(parent), m_column(column), m_setter(std::move(setter)), m_getter(std::move(getter))
{
    setObjectName(readableTypeName(typeid(CheckboxMultiMarkModelDecorator)));
}

// Keeps the base's name.
CheckboxMultiMarkModelDecorator::CheckboxMultiMarkModelDecorator(Setter setter, Getter getter, QObject *parent)
    : IdentityProxyModel(parent), m_setter(std::move(setter)), m_getter(std::move(getter))
{
}

CheckboxMultiMarkModelDecorator::~CheckboxMultiMarkModelDecorator() = default;

QVariant CheckboxMultiMarkModelDecorator::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // While the box is hidden the role falls through to the base. The answer is an int, 2 for
    // checked and 0 for unchecked, never the partial state 1.
    if (role == Qt::CheckStateRole && index.column() == m_column && m_checkboxVisible)
        return int(m_getter(index) ? Qt::Checked : Qt::Unchecked);
    return QAbstractProxyModel::data(index, role);
}

Qt::ItemFlags CheckboxMultiMarkModelDecorator::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractProxyModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsUserCheckable : flags;
}

bool CheckboxMultiMarkModelDecorator::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    if (role == Qt::CheckStateRole && index.column() == m_column) {
        // Without a setter nothing changes, so there is nothing to announce.
        if (!m_setter)
            return false;
        m_setter(index, static_cast<Qt::CheckState>(value.toInt()));
        // Emitted after the setter has run, so a view that reads again at once gets the new state
        // from the getter.
        emit dataChanged(index, index, {});
        return true;
    }
    return QAbstractProxyModel::setData(index, value, role);
}

void CheckboxMultiMarkModelDecorator::setCheckboxIsVisible(bool visible)
{
    m_checkboxVisible = visible;
    const int rows = rowCount();
    if (rows == 0)
        return;
    // With 5 rows this spans rows 0 to 4; the empty role list means that any role may have
    // changed.
    emit dataChanged(index(0, m_column), index(rows - 1, m_column), {});
}
