#pragma once

#include "ZrFormHeading.h"

// The first heading of a form: no gap above it.
class ZrFirstFormHeading : public ZrFormHeading
{
public:
    explicit ZrFirstFormHeading(const QString &text);
};
