#pragma once

#include "ZrPlatformExport.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <functional>

// Persistent home of the emulated Windows state: named JSON documents, machine-wide or per
// user. Every write is a read-modify-write under an exclusive advisory lock that goes to a
// temporary file, is flushed to disk and renamed over the old document, so concurrent
// writers never lose each other's changes and a killed writer never leaves a torn document.
// Readers take no lock: a rename is atomic, so they see either the old or the new document.
//
// Layout: without ZR_PLATFORM_ROOT machine-wide state is in /var/lib/zr-platform (written by
// root, read by everyone) and per-user state in $XDG_DATA_HOME/zr-platform (default
// ~/.local/share/zr-platform). With ZR_PLATFORM_ROOT=<root> they are <root>/machine and
// <root>/users/<uid>. A document <name> is the file <name>.json with the lock <name>.lock.
class ZRPLATFORM_EXPORT ZrStateStore
{
public:
    enum Scope { Machine, User };

    // Changes the document in place; a non-zero Windows error code abandons the update and
    // is passed on. An update that leaves the document equal writes nothing.
    using Change = std::function<uint32_t(QJsonObject &document)>;

    static QString directory(Scope scope);

    // The document, or an empty object when it does not exist yet. 13 for a document that
    // is not a JSON object; other failures by the errno of the file system.
    static uint32_t read(Scope scope, const QString &name, QJsonObject *document);
    static uint32_t update(Scope scope, const QString &name, const Change &change);

    // Whether the calling process may write the scope's state (the folder exists and is
    // writable, or can be created); machine-wide state is writable by root only.
    static bool isWritable(Scope scope);

    // Creates the scope's folder when missing: 0755 for the machine, 0700 for a user.
    static uint32_t ensureDirectory(Scope scope);
};
