#pragma once

#include "ZrCoreExport.h"

class ZrString;

// Universal (UNC) paths of this computer's network shares. A UNC path starts with two
// separators, backslashes or slashes. The wide functions return a string from malloc that the
// caller releases with free(); null only for a null argument unless said otherwise.

// Size of the output buffers of SplitUNCPath, in characters, terminator included.
constexpr int ZrUncPathBufferSize = 260;

ZRCORE_EXPORT bool IsUNCPathW(const wchar_t *path);
ZRCORE_EXPORT int UNCPathToPath(ZrString &result, const ZrString &path);
// True and result set when the path names a share; result untouched otherwise.
ZRCORE_EXPORT bool GetNetShareName(ZrString &result, const ZrString &path);
ZRCORE_EXPORT ZrString GetNetShareName(const ZrString &path);

extern "C" {

ZRCORE_EXPORT bool IsUNCPathA(const char *path);
// Server, share and the rest of a UNC path into buffers of ZrUncPathBufferSize characters
// (longer parts are cut); all three empty for any other path.
ZRCORE_EXPORT void SplitUNCPath(const wchar_t *path, wchar_t *server, wchar_t *share, wchar_t *rest);
// "\\computer\share\rest" for an absolute path inside a shared folder of this computer (the
// share with the longest folder wins); any other path comes back unchanged.
ZRCORE_EXPORT wchar_t *PathToUNCPathW(const wchar_t *path);
ZRCORE_EXPORT int PathToUNCPath(ZrString &result, const ZrString &path);
// The local path of a UNC path on a share of this computer; any other path comes back
// unchanged, as does a rest that would lead out of the shared folder.
ZRCORE_EXPORT wchar_t *UNCPathToPathW(const wchar_t *path);
// The share name of a UNC path's last component, or of a local path that is exactly a
// shared folder; null when there is none.
ZRCORE_EXPORT wchar_t *GetNetShareNameW(const wchar_t *path);
// The path with its host replaced by the host's first address, backslashes as separators;
// 0 and result untouched when the host does not resolve.
ZRCORE_EXPORT int HostNameToIP(ZrString &result, const ZrString &path);

} // extern "C"
