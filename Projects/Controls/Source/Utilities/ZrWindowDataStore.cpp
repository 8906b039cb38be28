/*
 * Loads and saves byte blobs by key, through replaceable functions or else a per-user INI file.
 * Each direction tests its own function, so installing only one leaves the other on the INI file.
 */
#include "ZrWindowDataStore.h"

#include <QSettings>
#include <QVariant>

namespace {

// A function-local static is built on first use, so it is ready even during another file's static
// initialisation.
std::function<QByteArray(const QString &)> &loadFunction()
{
    static std::function<QByteArray(const QString &)> function;
    return function;
}

std::function<bool(const QString &, const QByteArray &)> &saveFunction()
{
    static std::function<bool(const QString &, const QByteArray &)> function;
    return function;
}

} // namespace

QByteArray ZrWindowDataStore::Load(const QString &key)
{
    if (loadFunction())
        return loadFunction()(key);
    // The two names determine the file, so they must equal those in Save.
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvella"),
                          QStringLiteral("ZrControls"));
    return store.value(key, QVariant()).toByteArray();
}

bool ZrWindowDataStore::Save(const QString &key, const QByteArray &blob)
{
    if (saveFunction())
        return saveFunction()(key, blob);
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvella"),
                    QStringLiteral("ZrControls"));
    store.setValue(key, QVariant(blob));
    // Writes pending changes out now, so that status() covers the file access as well.
    store.sync();
    return store.status() == QSettings::NoError;
}

void ZrWindowDataStore::SetFunctions(std::function<QByteArray(const QString &)> load,
                                     std::function<bool(const QString &, const QByteArray &)> save)
{
    loadFunction() = std::move(load);
    saveFunction() = std::move(save);
}
