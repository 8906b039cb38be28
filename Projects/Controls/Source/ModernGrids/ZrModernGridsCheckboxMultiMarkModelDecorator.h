#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

#include <functional>

namespace ZrModernGrids {

// A check box in one column of every row; the check state comes from the getter and ticks go to
// the setter, both with this decorator's own index.
class ZRCONTROLS_EXPORT CheckboxMultiMarkModelDecorator : public IdentityProxyModel
{
    Q_OBJECT

public:
    using Setter = std::function<void(const QModelIndex &, Qt::CheckState)>;
    using Getter = std::function<bool(const QModelIndex &)>;

    CheckboxMultiMarkModelDecorator(int column, Setter setter, Getter getter, QObject *parent = nullptr);
    CheckboxMultiMarkModelDecorator(Setter setter, Getter getter, QObject *parent = nullptr);
    ~CheckboxMultiMarkModelDecorator() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

public slots:
    void setCheckboxIsVisible(bool visible);

private:
    int m_column = 0;
    bool m_checkboxVisible = true;
    Setter m_setter;
    Getter m_getter;
};

} // namespace ZrModernGrids
