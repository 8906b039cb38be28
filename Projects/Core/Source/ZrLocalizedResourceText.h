#pragma once

#include "ZrCoreExport.h"

#include <QString>

#include <cstdint>

// The language part of the default locale's name ("de" for "de_DE", "C" for "C").
ZRCORE_EXPORT QString ZrLocaleLanguageCode();

// The whole file decoded as Windows-1252; empty when it cannot be read.
ZRCORE_EXPORT QString ZrLoadResourceText(const QString &path);

// The variant "<dir>/<base>_<language>.<suffix>" when it is readable, else the file itself.
ZRCORE_EXPORT QString ZrLoadLocalizedResourceText(const QString &path);

// For hosts without Qt (path in UTF-8): copies the file's bytes (no terminating zero) and
// returns their count; returns the file size without copying when the buffer is smaller, -1
// when the file cannot be read.
extern "C" ZRCORE_EXPORT int32_t ZrLoadResourceText(const char *path, char *buffer,
                                                    int32_t bufferSize);
