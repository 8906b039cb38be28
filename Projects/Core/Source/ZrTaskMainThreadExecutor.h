#pragma once

#include "ZrCoreExport.h"
#include "ZrUniqueTask.h"

#include <memory>
#include <utility>

class ZrTaskCancelationToken;

// Runs tasks on the application's main thread, from any thread, unless the shared token was
// cancelled by the time the main event loop gets to them.
class ZRCORE_EXPORT ZrTaskMainThreadExecutor
{
public:
    explicit ZrTaskMainThreadExecutor(const std::shared_ptr<ZrTaskCancelationToken> &token);

    std::shared_ptr<ZrTaskCancelationToken> operator()() const;

    template <typename Task>
    void execute(Task &&task) const
    {
        bindToMainThread(ZrUniqueTask(std::forward<Task>(task)), m_token);
    }

private:
    static void bindToMainThread(ZrUniqueTask &&task,
                                 const std::shared_ptr<ZrTaskCancelationToken> &token);

    std::shared_ptr<ZrTaskCancelationToken> m_token;
};
