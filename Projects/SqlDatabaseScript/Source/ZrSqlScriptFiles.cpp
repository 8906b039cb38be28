/*
 * Gives the abstract script source its out-of-line virtual destructor.
 */
#include "ZrSqlScriptFiles.h"

ZrSqlScriptFiles::~ZrSqlScriptFiles() = default;
