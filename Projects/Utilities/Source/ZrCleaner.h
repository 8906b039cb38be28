#pragma once

#include "ZrUtilitiesExport.h"

#include <functional>
#include <initializer_list>
#include <list>

// Calls its functions, in the order they were added, when it is destroyed.
class ZRUTILITIES_EXPORT ZrCleaner
{
public:
    ZrCleaner() = default;
    ZrCleaner(std::initializer_list<std::function<void()>> functions);
    ZrCleaner(ZrCleaner &&other) noexcept;
    ZrCleaner &operator=(ZrCleaner &&other) noexcept;
    ZrCleaner(const ZrCleaner &) = delete;
    ZrCleaner &operator=(const ZrCleaner &) = delete;
    ~ZrCleaner();

    void addFunction(std::function<void()> &&function);
    void addFunction(const std::function<void()> &function);

private:
    std::list<std::function<void()>> m_functions;
};
