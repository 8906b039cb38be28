/*
 * Joins the read and write interfaces for sources that offer both.
 */
#pragma once

#include "ZrReadRepository.h"
#include "ZrWriteRepository.h"

template <typename T>
class ZrRepository : public ZrWriteRepository<T>, public ZrReadRepository<T>
{
};
