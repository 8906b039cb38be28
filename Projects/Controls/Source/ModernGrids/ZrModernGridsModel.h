#pragma once

#include "ZrControlsExport.h"

#include <memory>

class QAbstractItemModel;
class QAbstractProxyModel;

namespace ZrModernGrids {

// A column spec: an immutable value that stacks its decorators for one column on a model. Specs
// cannot be assigned; a move copies, so the source keeps its base spec and its values.
class ZRCONTROLS_EXPORT Model
{
public:
    Model() = default;
    Model(const Model &) = default;
    Model(Model &&) = default;
    virtual ~Model();
    // A spec holds nothing here to assign.
    Model &operator=(const Model &) { return *this; }

    // Builds this column spec's decorators for the column on top of source; returns the outermost model.
    virtual QAbstractItemModel *model(int column, QAbstractItemModel *source) const = 0;

protected:
    // Sets source as the proxy's source model and returns the proxy.
    QAbstractItemModel *embedded(QAbstractItemModel *source, QAbstractProxyModel *proxy) const;
};

// The neutral column spec: builds nothing.
class ZRCONTROLS_EXPORT IdentityModelPrivate : public Model
{
public:
    IdentityModelPrivate() = default;
    IdentityModelPrivate(const IdentityModelPrivate &) = default;
    IdentityModelPrivate(IdentityModelPrivate &&) = default;
    IdentityModelPrivate &operator=(const IdentityModelPrivate &) { return *this; }
    IdentityModelPrivate &operator=(IdentityModelPrivate &&) { return *this; }

    QAbstractItemModel *model(int column, QAbstractItemModel *source) const override;
};

// The one neutral column spec of the process.
ZRCONTROLS_EXPORT std::shared_ptr<Model> IdentityModel();

// Builds exactly what its base column spec builds.
class ZRCONTROLS_EXPORT ForwardModel : public Model
{
public:
    explicit ForwardModel(std::shared_ptr<Model> base);
    ForwardModel(const ForwardModel &) = default;
    ForwardModel &operator=(const ForwardModel &) = delete;

    QAbstractItemModel *model(int column, QAbstractItemModel *source) const override;

private:
    std::shared_ptr<Model> m_base;
};

} // namespace ZrModernGrids
