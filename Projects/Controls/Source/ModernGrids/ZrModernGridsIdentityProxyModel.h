#pragma once

#include "ZrControlsExport.h"

#include <QIdentityProxyModel>
#include <QString>

#include <typeinfo>

namespace ZrModernGrids {

// "class " and the namespace-qualified name of a type, as the decorators name themselves.
ZRCONTROLS_EXPORT QString readableTypeName(const std::type_info &type);

// Base of every decorator: an identity proxy whose header data is the source's, section for
// section, also while the model has no rows.
class ZRCONTROLS_EXPORT IdentityProxyModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit IdentityProxyModel(QObject *parent = nullptr);
    ~IdentityProxyModel() override;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

} // namespace ZrModernGrids
