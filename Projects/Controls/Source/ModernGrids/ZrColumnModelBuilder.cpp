/*
 * Records each with-call as a recipe, a lambda that makes one decorator once it is given a column
 * number, and runs the recipes in build. Since the column comes in only then, one builder can
 * serve several columns, each with new decorators. Later steps sit nearer the view and are asked
 * first, so the order of the calls decides which step covers which.
 */
#include "ZrColumnModelBuilder.h"

#include "ZrModernGridsDataModelDecorator.h"
#include "ZrModernGridsHeaderDataModelDecorator.h"

using namespace ZrModernGrids;

ZrColumnModelBuilder ZrColumnModelBuilder::ACustom(QObject *parent)
{
    ZrColumnModelBuilder builder;
    builder.m_parent = parent;
    return builder;
}

ZrColumnModelBuilder &ZrColumnModelBuilder::withConstantData(int role, const QVariant &value)
{
    // The local copy matters: naming m_parent inside a [=] lambda would capture this and tie the
    // recipe to the builder that recorded it, which may be a temporary.
    QObject *parent = m_parent;
    m_recipes.append([=](int column) -> QIdentityProxyModel * {
        return new ColumnAndRoleBasedDataModelDecorator(
            column, role, DataFunction([value](const QModelIndex &, int) { return value; }), parent);
    });
    return *this;
}

// The function runs on each request, so its result may differ between reads; nothing here tells
// the view when it does. An empty function is accepted now and throws std::bad_function_call when
// it is called.
ZrColumnModelBuilder &ZrColumnModelBuilder::withConstantData(int role, std::function<QVariant()> value)
{
    QObject *parent = m_parent;
    m_recipes.append([=](int column) -> QIdentityProxyModel * {
        return new ColumnAndRoleBasedDataModelDecorator(
            column, role, DataFunction([value](const QModelIndex &, int) { return value(); }), parent);
    });
    return *this;
}

ZrColumnModelBuilder &ZrColumnModelBuilder::withData(int role, std::function<QVariant(const QModelIndex &)> data)
{
    QObject *parent = m_parent;
    m_recipes.append([=](int column) -> QIdentityProxyModel * {
        return new ColumnAndRoleBasedDataModelDecorator(
            column, role, DataFunction([data](const QModelIndex &index, int) { return data(index); }), parent);
    });
    return *this;
}

// No role is given to the decorator, so the function has to return the fallback's value for the
// roles it does not handle; otherwise it hides what the layers below say.
ZrColumnModelBuilder &ZrColumnModelBuilder::withData(std::function<QVariant(const QModelIndex &, int, const Fallback &)> data)
{
    QObject *parent = m_parent;
    m_recipes.append([=](int column) -> QIdentityProxyModel * {
        return new ColumnBasedDataModelDecorator(
            column,
            DataWithValueFallbackFunction([data](const QModelIndex &index, int role, const ValueFallback &fallback) {
                return data(index, role, fallback);
            }),
            parent);
    });
    return *this;
}

// The value below is fetched first and handed to the map. After withConstantData(role, 5) the map
// receives 5; recorded the other way round, the constant lies on top and hides the mapped value.
ZrColumnModelBuilder &ZrColumnModelBuilder::withMappedData(int role,
                                                           std::function<QVariant(const QModelIndex &, const QVariant &)> map)
{
    QObject *parent = m_parent;
    m_recipes.append([=](int column) -> QIdentityProxyModel * {
        return new ColumnAndRoleBasedDataModelDecorator(
            column, role,
            DataWithValueFallbackFunction([map](const QModelIndex &index, int, const ValueFallback &fallback) {
                const QVariant below = fallback();
                return map(index, below);
            }),
            parent);
    });
    return *this;
}

ZrColumnModelBuilder &ZrColumnModelBuilder::withHeaderData(int role, const QVariant &value, Qt::Orientation orientation)
{
    QObject *parent = m_parent;
    m_recipes.append([=](int column) -> QIdentityProxyModel * {
        return new SectionBasedHeaderDataModelDecorator(
            column, orientation,
            HeaderWithFallbackFunction([role, value](int, int asked, const std::function<QVariant()> &fallback) {
                // The decorator is bound to a section and an orientation but not to a role, so the
                // role is compared here and the others go to the layer below.
                return asked == role ? value : fallback();
            }),
            parent);
    });
    return *this;
}

// An empty text or a null icon still makes a valid QVariant, so it covers the header below instead
// of letting it through.
ZrColumnModelBuilder &ZrColumnModelBuilder::withHeader(const QString &text, const QIcon &icon, Qt::Orientation orientation)
{
    QObject *parent = m_parent;
    m_recipes.append([=](int column) -> QIdentityProxyModel * {
        return new SectionBasedHeaderDataModelDecorator(
            column, orientation,
            HeaderWithFallbackFunction([text, icon](int, int role, const std::function<QVariant()> &fallback) {
                if (role == Qt::DisplayRole)
                    return QVariant(text);
                if (role == Qt::DecorationRole)
                    return QVariant(icon);
                return fallback();
            }),
            parent);
    });
    return *this;
}

// For recipes A and B over source S the chain is S, A, B, and B is returned. Without recipes the
// source itself comes back, null included.
QAbstractItemModel *ZrColumnModelBuilder::build(int column, QAbstractItemModel *source) const
{
    QAbstractItemModel *current = source;
    for (const Recipe &recipe : m_recipes) {
        QIdentityProxyModel *decorator = recipe(column);
        // With a null source the lowest decorator stays without one, while those above are still
        // stacked on it.
        if (current)
            decorator->setSourceModel(current);
        current = decorator;
    }
    return current;
}
