#pragma once

#include "ZrBaseExport.h"

#include <QDateTime>

#include <memory>
#include <optional>

class ZrUserWithAliasAndName;

// A record that knows when and by whom it was created.
class ZRBASE_EXPORT ZrUserCreatable
{
public:
    ZrUserCreatable() = default;
    ZrUserCreatable(const ZrUserCreatable &) = default;
    ZrUserCreatable &operator=(const ZrUserCreatable &) = default;
    virtual ~ZrUserCreatable();

    virtual QDateTime creationDate() const = 0;
    virtual std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> userCreated() const = 0;
};
