/*
 * Defines the destructor that each concrete store's own destructor calls.
 */
#include "ZrSettingsStore.h"

ZrSettingsStore::~ZrSettingsStore() = default;
