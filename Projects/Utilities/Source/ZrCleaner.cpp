/*
 * Holds callbacks and runs them when the holder goes away; a move hands them on, so that only the
 * last holder runs them.
 */
#include "ZrCleaner.h"

ZrCleaner::ZrCleaner(std::initializer_list<std::function<void()>> functions)
    : m_functions(functions)
{
}

ZrCleaner::ZrCleaner(ZrCleaner &&other) noexcept
    : m_functions(std::move(other.m_functions))
{
    // A moved-from list has unspecified contents; clearing it keeps the functions from running
    // twice.
    other.m_functions.clear();
}

ZrCleaner &ZrCleaner::operator=(ZrCleaner &&other) noexcept
{
    if (this != &other) {
        // The functions held until now are dropped without being called.
        m_functions = std::move(other.m_functions);
        other.m_functions.clear();
    }
    return *this;
}

ZrCleaner::~ZrCleaner()
{
    // A function that throws, or an empty one, ends the program: the destructor is noexcept.
    for (const auto &function : m_functions)
        function();
}

void ZrCleaner::addFunction(std::function<void()> &&function)
{
    m_functions.push_back(std::move(function));
}

void ZrCleaner::addFunction(const std::function<void()> &function)
{
    m_functions.push_back(function);
}
