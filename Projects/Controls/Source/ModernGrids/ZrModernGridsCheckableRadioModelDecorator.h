#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

#include <functional>

namespace ZrModernGrids {

// Item flag above Qt's own: the check indicator is drawn as a radio button.
constexpr int ItemIsCheckableRadio = 0x200;

// Adds ItemIsCheckableRadio to every cell of a row whose item (Qt::UserRole) satisfies the
// predicate.
class ZRCONTROLS_EXPORT CheckableRadioModelDecorator : public IdentityProxyModel
{
public:
    using Predicate = std::function<bool(const QVariant &)>;

    // The column is kept for callers; the rule holds in every column.
    CheckableRadioModelDecorator(int column, Predicate predicate, QObject *parent = nullptr);
    explicit CheckableRadioModelDecorator(Predicate predicate, QObject *parent = nullptr);
    ~CheckableRadioModelDecorator() override;

    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    Predicate m_predicate;
};

} // namespace ZrModernGrids
