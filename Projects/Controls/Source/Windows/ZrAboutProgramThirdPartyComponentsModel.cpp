/*
 * Presents a list of component records to a view as rows of four text columns. Every change to the
 * list is wrapped in the matching begin and end calls, so attached views stay in step. Users fetch
 * the whole record of a row through componentAt(), which also gives them the fields that no column
 * shows.
 */
#include "ZrAboutProgramThirdPartyComponentsModel.h"

#include <QColor>

ZrAboutProgramThirdPartyComponentsModel::ZrAboutProgramThirdPartyComponentsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

ZrAboutProgramThirdPartyComponentsModel::~ZrAboutProgramThirdPartyComponentsModel() = default;

QModelIndex ZrAboutProgramThirdPartyComponentsModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ZrAboutProgramThirdPartyComponentsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: the rows have no children.
    return parent.isValid() ? 0 : m_components.size();
}

int ZrAboutProgramThirdPartyComponentsModel::columnCount(const QModelIndex &) const
{
    // Must match the cases in data() and headerData(): a further column without a case there would
    // stay blank.
    return 4;
}

QVariant ZrAboutProgramThirdPartyComponentsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_components.size())
        return QVariant();
    const ZrThirdPartyComponent &component = m_components.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case 0:
            return component.component;
        case 1:
            return component.componentVersion;
        case 2:
            return component.publisher;
        case 3:
            return role == Qt::ToolTipRole ? tr("Double click to open ") + component.website : component.website;
        default:
            return QVariant();
        }
    }
    // Name and version (columns 0 and 1) are black, publisher and web site (2 and 3) dark grey.
    if (role == Qt::ForegroundRole && index.column() >= 0 && index.column() < 4)
        return QColor(index.column() < 2 ? Qt::black : Qt::darkGray);
    return QVariant();
}

QVariant ZrAboutProgramThirdPartyComponentsModel::headerData(int section, Qt::Orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        switch (section) {
        case 0:
            return tr("Component");
        case 1:
            return tr("Version");
        case 2:
            return tr("Publisher");
        case 3:
            return tr("Link to website");
        default:
            return QVariant();
        }
    }
    // Cast to int because header views read the alignment role as a number.
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft);
    return QVariant();
}

void ZrAboutProgramThirdPartyComponentsModel::clear()
{
    beginResetModel();
    m_components.clear();
    endResetModel();
}

void ZrAboutProgramThirdPartyComponentsModel::addComponent(const ZrThirdPartyComponent &component)
{
    // The size before appending is the new row's index: with three components the new one becomes
    // row 3. Views must be told before the list grows.
    const int row = m_components.size();
    beginInsertRows(QModelIndex(), row, row);
    m_components.append(component);
    endInsertRows();
}

const ZrThirdPartyComponent &ZrAboutProgramThirdPartyComponentsModel::componentAt(int row) const
{
    // The reference points into the list, so it must not be kept across addComponent() or clear().
    return m_components.at(row);
}
