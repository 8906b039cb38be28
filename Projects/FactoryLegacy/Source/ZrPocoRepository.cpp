/*
 * Defines the virtual destructor through which implementations of the store are deleted.
 */
#include "ZrPocoRepository.h"

ZrPocoRepository::~ZrPocoRepository() = default;
