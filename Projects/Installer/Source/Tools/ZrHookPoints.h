#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QString>

#include <functional>

// Named points in the installer's work where a test can step in, e.g. to end the process at a
// known place. Nothing but a test's call of set() makes a point do anything.
namespace ZrHookPoints {

// Gets the point's name and the running count its caller passes (0 where it has none).
using Callback = std::function<void(const QString &name, qint64 count)>;

// Sets the callback of the named point; an empty callback clears it.
CORVELLAINSTALLERLIB_EXPORT void set(const QString &name, Callback callback);
CORVELLAINSTALLERLIB_EXPORT void clearAll();

// Calls the point's callback, on the calling thread; does nothing unless one is set. An
// exception of the callback leaves here.
CORVELLAINSTALLERLIB_EXPORT void reach(const char *name, qint64 count = 0);

// Points reached by the installer.
constexpr const char ExtractedEntry[] = "extractor.entryWritten";
constexpr const char BackupFirstProgress[] = "backup.firstProgress";
// On the uninstall's worker thread after each step, with its number (1 to 6).
constexpr const char UninstallStepDone[] = "uninstall.stepDone";
// When the database update page starts its work, before it stops the product's services.
constexpr const char DatabaseUpdateStarts[] = "databaseUpdate.starts";

// Sets a callback for its lifetime and clears it again.
class ScopedHook
{
public:
    ScopedHook(const QString &name, Callback callback)
        : m_name(name)
    {
        set(name, std::move(callback));
    }
    ~ScopedHook() { set(m_name, {}); }
    ScopedHook(const ScopedHook &) = delete;
    ScopedHook &operator=(const ScopedHook &) = delete;

private:
    QString m_name;
};

} // namespace ZrHookPoints
