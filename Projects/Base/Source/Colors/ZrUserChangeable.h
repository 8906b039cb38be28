#pragma once

#include "ZrBaseExport.h"

#include <QDateTime>

#include <memory>
#include <optional>

class ZrUserWithAliasAndName;

// A record that knows when and by whom it was last changed.
class ZRBASE_EXPORT ZrUserChangeable
{
public:
    ZrUserChangeable() = default;
    ZrUserChangeable(const ZrUserChangeable &) = default;
    ZrUserChangeable &operator=(const ZrUserChangeable &) = default;
    virtual ~ZrUserChangeable();

    virtual QDateTime lastChangeDate() const = 0;
    virtual std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> userLastChanged() const = 0;
};
