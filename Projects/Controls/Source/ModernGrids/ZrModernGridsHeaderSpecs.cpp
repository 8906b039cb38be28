/*
 * Turns column descriptions into stacked header decorators. A spec only stores its values and a
 * base spec; nothing is built until model(column, source) runs. It then lets the base build its
 * model first and puts a decorator for that column on top, parented to the model below. The free
 * functions wrap the Decorator classes in shared pointers so that specs can be nested and combined
 * by Column.
 */
#include "ZrModernGridsHeaderSpecs.h"

#include "ZrHighDpi.h"
#include "ZrModernGridsHeaderDataModelDecorator.h"

using namespace ZrModernGrids;

Decorator::HeaderConstantData::HeaderConstantData(int role, const QVariant &value, std::shared_ptr<Model> base)
    : m_base(std::move(base)), m_role(role), m_value(value)
{
}

QAbstractItemModel *Decorator::HeaderConstantData::model(int column, QAbstractItemModel *source) const
{
    QAbstractItemModel *inner = m_base->model(column, source);
    // The callable captures a copy rather than this, so the decorator doesn't depend on the spec
    // staying alive.
    const QVariant value = m_value;
    return embedded(inner, new SectionAndRoleBasedHeaderDataModelDecorator(
                               column, m_role, Qt::Horizontal, HeaderFunction([value](int, int) { return value; }),
                               inner));
}

// Only supplies role and value; the inherited model() builds the decorator.
Decorator::Hidden::Hidden(std::shared_ptr<Model> base)
    : HeaderConstantData(ColumnHiddenRole, true, std::move(base))
{
}

Decorator::Resized::Resized(int width, std::shared_ptr<Model> base)
    : HeaderConstantData(ColumnWidthRole, width, std::move(base))
{
}

Decorator::Header::Header(const QString &text, const QIcon &icon, std::shared_ptr<Model> base)
    : m_base(std::move(base)), m_text(text), m_icon(icon)
{
}

// Passes a null icon, which model() treats as "no icon given" and leaves to the model below.
Decorator::Header::Header(const QString &text, std::shared_ptr<Model> base)
    : Header(text, QIcon(), std::move(base))
{
}

QAbstractItemModel *Decorator::Header::model(int column, QAbstractItemModel *source) const
{
    QAbstractItemModel *inner = m_base->model(column, source);
    const QString text = m_text;
    const QIcon icon = m_icon;
    const HeaderWithFallbackFunction header = [text, icon](int, int role, const std::function<QVariant()> &fallback) {
        if (role == Qt::DisplayRole)
            return QVariant(text);
        // Without the null check, a header given only a text would blank out an icon supplied from
        // below.
        if (role == Qt::DecorationRole && !icon.isNull())
            return QVariant(icon);
        return fallback();
    };
    return embedded(inner, new SectionBasedHeaderDataModelDecorator(column, Qt::Horizontal, header, inner));
}

Decorator::Column::Column(std::initializer_list<std::shared_ptr<Model>> specs, std::shared_ptr<Model> base)
    : m_specs(specs), m_base(std::move(base))
{
}

QAbstractItemModel *Decorator::Column::model(int column, QAbstractItemModel *source) const
{
    // Each spec wraps the result of the one before, so later specs win: Resized(80) followed by
    // Resized(120) answers 120 for ColumnWidthRole. With no specs the base's model is returned.
    // The entries are dereferenced unchecked and must not be null.
    QAbstractItemModel *result = m_base->model(column, source);
    for (const std::shared_ptr<Model> &spec : m_specs)
        result = spec->model(column, result);
    return result;
}

std::shared_ptr<Model> ZrModernGrids::Header(const QString &text, const QIcon &icon, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::Header>(text, icon, std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::Header(const QString &text, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::Header>(text, std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::HeaderConstantData(int role, const QVariant &value, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::HeaderConstantData>(role, value, std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::Hidden(std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::Hidden>(std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::Resized(int width, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::Resized>(width, std::move(base));
}

// The scaling happens once, when the spec is made; model() later hands out the stored result and
// doesn't follow a DPI change.
std::shared_ptr<Model> ZrModernGrids::ResizedDpiAware(int width, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::Resized>(ZrHighDpi::getDpiAdjustedWidth(width, static_cast<QWidget *>(nullptr)),
                                                std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::Column(std::initializer_list<std::shared_ptr<Model>> specs,
                                             std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::Column>(specs, std::move(base));
}
