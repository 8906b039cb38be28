#pragma once

#include "ZrPlatformExport.h"

#include <QMap>
#include <QString>

#include <array>
#include <cstdint>

// The emulated version resource of a program or library: a JSON file "<file>.version.json"
// beside it, which the build writes for our own programs and anyone may write for others:
//
//   { "FileVersion": "7.4.0.9", "ProductVersion": "7.4.0.0",
//     "StringFileInfo": { "CompanyName": "...", "ProductName": "...", "FileDescription": "..." } }
//
// Versions are four numbers 0..65535 separated by points (missing parts count as 0); the
// string table holds any names with text values.
struct ZRPLATFORM_EXPORT ZrVersionResource
{
    std::array<uint16_t, 4> fileVersion{};
    std::array<uint16_t, 4> productVersion{};
    QMap<QString, QString> strings;

    // The two halves of the fixed version information: major << 16 | minor, patch << 16 | build.
    uint32_t fileVersionMS() const { return uint32_t(fileVersion[0]) << 16 | fileVersion[1]; }
    uint32_t fileVersionLS() const { return uint32_t(fileVersion[2]) << 16 | fileVersion[3]; }

    static QString resourceFile(const QString &file);

    // 2 when the file itself is missing, 1813 when it has no version resource, 13 when the
    // resource cannot be read as one.
    static uint32_t read(const QString &file, ZrVersionResource *resource);
    static uint32_t write(const QString &file, const ZrVersionResource &resource);

    static constexpr uint32_t ErrorResourceTypeNotFound = 1813;
};
