#pragma once

#include "ZrCoreExport.h"

// Plain functions through which a host that cannot use the framework's classes creates and
// edits framework strings. A handle is a pointer-sized variable of the host holding one
// reference to a shared character block; texts are UTF-16, and a negative length means "up to
// the terminating NUL".
typedef void *ZrStringHandle;

extern "C" {

// A null text gives an empty string for length -1 and a null string for any other length.
ZRCORE_EXPORT ZrStringHandle StringCreate(const char16_t *text, int length);
// Gives the handle's reference back; a null handle is left alone.
ZRCORE_EXPORT void StringDelete(ZrStringHandle handle);
// The character count; *data (when data is not null) points at the characters until the
// string changes.
ZRCORE_EXPORT int StringGetData(ZrStringHandle *handle, const char16_t **data);
// A null text makes the string null.
ZRCORE_EXPORT void StringSetData(ZrStringHandle *handle, const char16_t *text, int length);
ZRCORE_EXPORT void StringAppendData(ZrStringHandle *handle, const char16_t *text, int length);
ZRCORE_EXPORT ZrStringHandle *StringInsertData(ZrStringHandle *handle, int position,
                                               const char16_t *text, int length);
ZRCORE_EXPORT ZrStringHandle *StringRemoveData(ZrStringHandle *handle, int position, int count);
// Negative, 0 or positive; caseInsensitive 0 compares case-sensitively.
ZRCORE_EXPORT int StringCompare(const ZrStringHandle *first, const ZrStringHandle *second,
                                int caseInsensitive);
ZRCORE_EXPORT ZrStringHandle *StringCopy(ZrStringHandle *destination,
                                         const ZrStringHandle *source);
// A NUL-terminated copy from malloc (the host frees it with free), or null for an empty string.
ZRCORE_EXPORT char16_t *StringCloneData(const ZrStringHandle *handle);

} // extern "C"
