#pragma once

#include "ZrControlsExport.h"
#include "ZrModernGridsStoredData.h"

#include <QIdentityProxyModel>
#include <QString>

#include <typeinfo>

namespace ZrModernGrids {

// "class " and the namespace-qualified name of a type, as the decorators name themselves.
ZRCONTROLS_EXPORT QString readableTypeName(const std::type_info &type);

// Base of every decorator: an identity proxy whose header data is the source's, section for
// section, also while the model has no rows.
class ZRCONTROLS_EXPORT IdentityProxyModel : public QIdentityProxyModel, public StoredData
{
    Q_OBJECT

public:
    explicit IdentityProxyModel(QObject *parent = nullptr);
    ~IdentityProxyModel() override;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The identity's index, asked directly of the first model below the chain of structure-keeping
    // decorators under this one.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    // The source's data at the same place, as the identity answers it.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // True when rows, columns and parents are the source's one for one, so an index of this
    // model and one of its source at the same place carry the same internal pointer. A decorator
    // that changes the structure answers false.
    virtual bool keepsSourceStructure() const;
    // True when this model answers data of a cell in the column and role exactly as its source
    // at the same place, so a caller may ask the source directly. A decorator that answers some
    // data itself and passes the rest on says which; one that overrides data must override this.
    virtual bool passesDataOn(int column, int role) const;
    // None by default: a decorator answers data of its own.
    const QVariant *storedData(const QModelIndex &index, int role) const override;
    // This model's index at the place of an index of the model below a chain of decorators that
    // keep their source's structure; no check that the place exists.
    QModelIndex indexAtSamePlace(const QModelIndex &below) const
    {
        return below.isValid() ? createIndex(below.row(), below.column(), below.internalPointer()) : QModelIndex();
    }

protected:
    // The source model as sourceModel() answers it, without a call into the base per read.
    QAbstractItemModel *source() const { return m_source; }
    // The source when it can show where it holds its values.
    const StoredData *storedSource() const { return m_storedSource; }
    // mapToSource, made directly where the source is a decorator too.
    QModelIndex sourceIndex(const QModelIndex &index) const
    {
        return m_sourceDecorator ? m_sourceDecorator->indexAtSamePlace(index) : mapToSource(index);
    }

private:
    void rememberSource();

    QAbstractItemModel *m_source = nullptr;
    // The source when it is a decorator, and when it is one that keeps its own source's structure.
    const IdentityProxyModel *m_sourceDecorator = nullptr;
    const IdentityProxyModel *m_keepingSource = nullptr;
    const StoredData *m_storedSource = nullptr;
    QMetaObject::Connection m_sourceDestroyed;
};

} // namespace ZrModernGrids
