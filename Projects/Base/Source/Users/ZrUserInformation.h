#pragma once

#include "ZrBaseExport.h"

#include <QModelIndex>
#include <QVariant>

// Data function for a grid column of user ids (see ZrProxyGridModel::setProxyFunction): the
// display role shows the user's sign, the tool tip the user's name, read through the user cache.
// Other roles, indexes without a grid item and columns the item does not hold give no value.
extern "C" ZRBASE_EXPORT QVariant _d_c_userinformation(const QModelIndex &index, const QVariant &value, int role);
