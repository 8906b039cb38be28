#pragma once

#include "CorvellaInstallerLibExport.h"

#include <string>

// Lenient 8-bit ini functions over the C library's files: they skip what they do not
// understand. Paths are file names as they stand; lines, keys and values have no length limit.
// A file is only ever rewritten when it is a regular file: a link at its name is logged and
// skipped, never read or written through.

struct StartToolEntry
{
    std::string key;
    std::string value;
};

constexpr int MaxStartTools = 20;

// Brings an update's "<file>.new" into "<file>" (copied when there is none) and, in a folder
// named AppData, into the users' copies under its UserData folder, then deletes the ".new"
// file. A path without ".new" is left alone (true). False when a write failed or the new file
// could not be copied; the ".new" file then stays. Links at a target's name and linked user
// folders are skipped.
CORVELLAINSTALLERLIB_EXPORT bool ApplyNewIniFile(const char *path);
// Writes every key of source that target lacks or holds empty; System.ini's StartCenter tools
// are merged as one list. False when the source cannot be read or a write failed; a link at
// the target's name is skipped (true).
CORVELLAINSTALLERLIB_EXPORT bool MergeIniFile(const char *target, const char *source);
// StartTool1.. of section StartCenter up to the first missing or empty one; the count filled.
CORVELLAINSTALLERLIB_EXPORT int ReadStartTools(const char *path, StartToolEntry (&entries)[MaxStartTools]);
// Writes the value unless the key is set already (with overwrite: unless it holds the same value,
// compared without case). An empty value is never written. The result of WriteIniString, or 0.
CORVELLAINSTALLERLIB_EXPORT int WriteIniEntry(const char *path, const char *section, const char *key,
                                              const char *value, bool overwrite);
// Sets section/key to value by rewriting the file through "<path>.$$$", made anew beside it
// (never a file found there) with the file's mode and owner. 0 when the file was replaced; 1
// when it is no regular file (a link), or it or the temporary file cannot be opened or written
// (nothing changed), or when five attempts to replace it failed (the new text then stays in
// "<path>.$$$").
CORVELLAINSTALLERLIB_EXPORT int WriteIniString(const char *path, const char *section, const char *key,
                                               const char *value);
CORVELLAINSTALLERLIB_EXPORT int IniReadString(const char *path, const char *section, const char *key,
                                              std::string &value);
// 1 when the key was found (value set) or the file cannot be opened (value untouched); 0 when
// the file holds no such key.
CORVELLAINSTALLERLIB_EXPORT int ReadIniString(const char *path, const char *section, const char *key,
                                              std::string &value);
