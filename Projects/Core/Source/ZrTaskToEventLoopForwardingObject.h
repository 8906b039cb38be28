#pragma once

#include "ZrCoreExport.h"
#include "ZrUniqueTask.h"

#include <QObject>

#include <memory>

class ZrTaskCancelationToken;

// Carries one task into the event loop of the thread it lives in; runs it there unless its
// token was cancelled, and deletes itself afterwards either way.
class ZRCORE_EXPORT ZrTaskToEventLoopForwardingObject : public QObject
{
    Q_OBJECT

public:
    // A null token never cancels the task.
    ZrTaskToEventLoopForwardingObject(ZrUniqueTask &&task,
                                      const std::shared_ptr<ZrTaskCancelationToken> &token);
    ~ZrTaskToEventLoopForwardingObject() override;

public slots:
    void execute();

private:
    std::shared_ptr<ZrTaskCancelationToken> m_token;
    ZrUniqueTask m_task;
};
