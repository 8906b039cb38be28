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

    // True when rows, columns and parents are the source's one for one, so an index of this
    // model and one of its source at the same place carry the same internal pointer. A decorator
    // that changes the structure answers false.
    virtual bool keepsSourceStructure() const;
    // True when this model answers data of a cell in the column and role exactly as its source
    // at the same place, so a caller may ask the source directly. A decorator that answers some
    // data itself and passes the rest on says which; one that overrides data must override this.
    virtual bool passesDataOn(int column, int role) const;
    // This model's index at the place of an index of the model below a chain of decorators that
    // keep their source's structure; no check that the place exists.
    QModelIndex indexAtSamePlace(const QModelIndex &below) const;
};

} // namespace ZrModernGrids
