/*
 * Defines the interface's virtual destructor out of line.
 */
#include "ZrTranslationService.h"

ZrTranslationService::~ZrTranslationService() = default;
