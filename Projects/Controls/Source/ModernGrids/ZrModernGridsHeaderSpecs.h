#pragma once

#include "ZrModernGridsModel.h"

#include <QIcon>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <vector>

namespace ZrModernGrids {

// Header roles read by the item view column defaults.
enum HeaderRole {
    ColumnHiddenRole = Qt::UserRole + 1000,
    ColumnWidthRole = Qt::UserRole + 1001,
    ColumnDefaultSortOrderRole = Qt::UserRole + 1002,
};

namespace Decorator {

// One constant value of one role in the column's horizontal header.
class ZRCONTROLS_EXPORT HeaderConstantData : public Model
{
public:
    HeaderConstantData(int role, const QVariant &value, std::shared_ptr<Model> base = IdentityModel());
    HeaderConstantData(const HeaderConstantData &) = default;
    HeaderConstantData &operator=(const HeaderConstantData &) = delete;

    QAbstractItemModel *model(int column, QAbstractItemModel *source) const override;

private:
    std::shared_ptr<Model> m_base;
    int m_role;
    QVariant m_value;
};

// The column starts hidden.
class ZRCONTROLS_EXPORT Hidden : public HeaderConstantData
{
public:
    explicit Hidden(std::shared_ptr<Model> base = IdentityModel());
    Hidden(const Hidden &) = default;
};

// The column's initial width in pixels.
class ZRCONTROLS_EXPORT Resized : public HeaderConstantData
{
public:
    explicit Resized(int width, std::shared_ptr<Model> base = IdentityModel());
    Resized(const Resized &) = default;
};

// The column's caption and icon; the header's other roles come from below.
class ZRCONTROLS_EXPORT Header : public Model
{
public:
    Header(const QString &text, const QIcon &icon, std::shared_ptr<Model> base = IdentityModel());
    explicit Header(const QString &text, std::shared_ptr<Model> base = IdentityModel());
    Header(const Header &) = default;
    Header &operator=(const Header &) = delete;

    QAbstractItemModel *model(int column, QAbstractItemModel *source) const override;

private:
    std::shared_ptr<Model> m_base;
    QString m_text;
    QIcon m_icon;
};

// Specs applied one after the other over a base; the last one is outermost.
class ZRCONTROLS_EXPORT Column : public Model
{
public:
    Column(std::initializer_list<std::shared_ptr<Model>> specs, std::shared_ptr<Model> base = IdentityModel());
    Column(const Column &) = default;
    Column &operator=(const Column &) = delete;

    QAbstractItemModel *model(int column, QAbstractItemModel *source) const override;

private:
    std::vector<std::shared_ptr<Model>> m_specs;
    std::shared_ptr<Model> m_base;
};

} // namespace Decorator

ZRCONTROLS_EXPORT std::shared_ptr<Model> Header(const QString &text, const QIcon &icon,
                                                std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> Header(const QString &text, std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> HeaderConstantData(int role, const QVariant &value,
                                                            std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> Hidden(std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> Resized(int width, std::shared_ptr<Model> base = IdentityModel());
// The width scaled by the DPI factor of the primary screen (or the forced DPI).
ZRCONTROLS_EXPORT std::shared_ptr<Model> ResizedDpiAware(int width, std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> Column(std::initializer_list<std::shared_ptr<Model>> specs,
                                                std::shared_ptr<Model> base = IdentityModel());

} // namespace ZrModernGrids
