#pragma once

#include "ZrCoreExport.h"

#include <stdexcept>
#include <string>

// Thrown in reading mode for a missing tag or attribute (the message speaks of a tag for both).
class ZRCORE_EXPORT ZrUnkownTreeTag : public std::runtime_error
{
public:
    explicit ZrUnkownTreeTag(const std::string &name);
};
