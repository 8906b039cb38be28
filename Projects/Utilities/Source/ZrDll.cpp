/*
 * Loads shared libraries and looks up functions in them, logging both at debug level. The handle
 * is a shared_ptr whose deleter unloads the library when the last copy goes. An address from
 * ZrGetProcAddress does not keep the library loaded, so the caller must hold a handle for as long
 * as it uses the address.
 */
#include "ZrDll.h"

#include "ZrLogger.h"
#include "ZrSharedLibrary.h"

#include <QFile>
#include <QString>

#include <cwchar>

static const ZrLogger s_logger = ZrLogger::create("ZrUtilities", __FILE__);

namespace {

// Frees like freeDllHandle, after writing the unload text built at load time.
class LoggingDeleter
{
public:
    explicit LoggingDeleter(QString text)
        : m_text(std::move(text))
    {
    }

    // Uses text prepared at load time; an exception leaving this noexcept call would end the
    // program.
    void operator()(ZrDllHandleImpl *handle) const noexcept
    {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrLoadDll", m_text);
        freeDllHandle(handle);
    }

private:
    QString m_text;
};

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// pathText is the path as passed, for the log; fileName the bytes handed to the loader.
std::shared_ptr<ZrDllHandleImpl> load(const QString &pathText, const QByteArray &fileName)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrLoadDll", QStringLiteral("loading dll: %1"), quoted(pathText));
    auto *handle = static_cast<ZrDllHandleImpl *>(ZrSharedLibrary::load(fileName));
    // Read once: the level at load time decides which deleter the handle carries, whatever the
    // level is at unload.
    const bool debug = s_logger.canLog(ZrLogger::Debug);
    if (!handle) {
        if (debug)
            ZR_LOG(s_logger, ZrLogger::Debug, "ZrLoadDll", QStringLiteral("loading dll: %1 failed"), quoted(pathText));
        return {};
    }
    // Should the control block not be allocated, shared_ptr applies the deleter before throwing.
    if (debug)
        return std::shared_ptr<ZrDllHandleImpl>(handle, LoggingDeleter(QStringLiteral("unloading dll: %1").arg(quoted(pathText))));
    return std::shared_ptr<ZrDllHandleImpl>(handle, freeDllHandle);
}

} // namespace

void freeDllHandle(ZrDllHandleImpl *handle) noexcept
{
    ZrSharedLibrary::unload(handle);
}

std::shared_ptr<ZrDllHandleImpl> ZrLoadDll(const char *path)
{
    if (!path)
        return load(QString(), QByteArray());
    // The Latin-1 decoding serves the log only; the loader gets the caller's bytes unchanged.
    return load(QString::fromLatin1(path), QByteArray(path));
}

std::shared_ptr<ZrDllHandleImpl> ZrLoadDll(const wchar_t *path)
{
    // A null path must not reach wcslen, so it becomes an empty text.
    const QString text = path ? QString::fromWCharArray(path, static_cast<int>(std::wcslen(path))) : QString();
    return load(text, QFile::encodeName(text));
}

void *ZrGetProcAddress(std::shared_ptr<ZrDllHandleImpl> handle, const char *name)
{
    // The null check affects only the logged name; the lookup receives name as passed.
    const QString nameText = name ? QString::fromLatin1(name) : QString();
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrGetProcAddress", QStringLiteral("loading dll-function: %1"), quoted(nameText));
    void *address = ZrSharedLibrary::symbol(handle.get(), name);
    if (!address)
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrGetProcAddress", QStringLiteral("loading dll-function: %1 failed"),
               quoted(nameText));
    return address;
}
