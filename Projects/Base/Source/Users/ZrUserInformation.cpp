#include "ZrUserInformation.h"

#include "ZrGridItem.h"
#include "ZrUser.h"

QVariant _d_c_userinformation(const QModelIndex &index, const QVariant &, int role)
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    const auto *item = static_cast<const ZrGridItem *>(index.internalPointer());
    if (!item || index.column() >= item->countData())
        return QVariant();
    const ZrUserAndGroup::ZrUser &user = ZrUserAndGroup::cachedUser(item->dataAt(index.column()).asInt32(0));
    return role == Qt::DisplayRole ? user.userSign() : user.name();
}
