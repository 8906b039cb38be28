#pragma once

#include "ZrControlsExport.h"

#include <QSortFilterProxyModel>

// The modern grid's filter proxy: searches every column, ignoring case, without keeping
// parents for matching children.
class ZRCONTROLS_EXPORT ZrModernGridProxyModel : public QSortFilterProxyModel
{
public:
    explicit ZrModernGridProxyModel(QObject *parent = nullptr);
};
