#pragma once

#include "ZrControlsExport.h"

#include <QModelIndex>
#include <QVariant>

namespace ZrModernGrids {

// A model that can show where it holds a value its data answers, so that a reader that only looks
// at the value need not copy it.
class ZRCONTROLS_EXPORT StoredData
{
public:
    virtual ~StoredData();

    // The value that data answers at the index and role, where the model holds it as it is;
    // otherwise null. Valid until the model changes.
    virtual const QVariant *storedData(const QModelIndex &index, int role) const = 0;
};

} // namespace ZrModernGrids
