#pragma once

#include "ZrControlsExport.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Small per-window blobs (geometry, header state) under a text key. By default in the user's
// INI file of the controls library; a host can install its own load and save functions.
namespace ZrWindowDataStore {

// Empty when nothing is stored under the key.
ZRCONTROLS_EXPORT QByteArray Load(const QString &key);
// True on success.
ZRCONTROLS_EXPORT bool Save(const QString &key, const QByteArray &blob);
// Replaces both functions; two empty ones return to the INI file.
ZRCONTROLS_EXPORT void SetFunctions(std::function<QByteArray(const QString &)> load,
                                    std::function<bool(const QString &, const QByteArray &)> save);

} // namespace ZrWindowDataStore
