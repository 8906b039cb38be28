/*
 * Turns the user id in a grid cell into text through the user cache, the sign for display and the
 * name for the tool tip.
 */
#include "ZrUserInformation.h"

#include "ZrGridItem.h"
#include "ZrGuardedCall.h"
#include "ZrUser.h"

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

QVariant _d_c_userinformation(const QModelIndex &index, const QVariant &, int role)
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    // The cast holds only for models whose indexes carry a ZrGridItem as internal pointer.
    const auto *item = static_cast<const ZrGridItem *>(index.internalPointer());
    if (!item || index.column() >= item->countData())
        return QVariant();
    return ZrGuardedCall(s_logger, "_d_c_userinformation", QVariant(), [&] {
        const ZrUserAndGroup::ZrUser &user = ZrUserAndGroup::cachedUser(item->dataAt(index.column()).asInt32(0));
        return QVariant(role == Qt::DisplayRole ? user.userSign() : user.name());
    });
}
