#pragma once

#include "ZrOSExport.h"
#include "ZrRestartManagerSessionProcessInfo.h"

#include <QStringList>

#include <cstdint>

// One Restart Manager session: files are registered with it, and it answers which running
// processes hold any of them. Failures throw std::system_error with the Windows error code.
class ZROS_EXPORT ZrRestartManagerSession
{
public:
    ZrRestartManagerSession();
    explicit ZrRestartManagerSession(const QStringList &files);
    ZrRestartManagerSession(ZrRestartManagerSession &&other) noexcept;
    ZrRestartManagerSession &operator=(ZrRestartManagerSession &&other) noexcept;
    ~ZrRestartManagerSession();
    ZrRestartManagerSession(const ZrRestartManagerSession &) = delete;
    ZrRestartManagerSession &operator=(const ZrRestartManagerSession &) = delete;

    void registerFiles(const QStringList &files);
    ZrRestartManagerSessionProcessInfos getBlockingProcesses() const;

private:
    uint32_t m_session = 0;
};
