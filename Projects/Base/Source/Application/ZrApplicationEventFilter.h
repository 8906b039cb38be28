#pragma once

#include "ZrBaseExport.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

class QSocketNotifier;

// Reports the end of the user's session: a Windows-style WM_ENDSESSION message that really ends
// it, or SIGTERM or SIGHUP, which a signal handler hands through a pipe to the event loop.
class ZRBASE_EXPORT ZrApplicationEventFilter : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit ZrApplicationEventFilter(QObject *parent = nullptr);
    ~ZrApplicationEventFilter() override;

    // Takes SIGTERM and SIGHUP back for the filter. The database client library installs its own
    // handlers when it first attaches, which shut every attachment down before our clean-up runs.
    static void claimSignals();

    // Never consumes the message.
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

signals:
    void wm_EndSessionEmitted();

private slots:
    void readSignal();

private:
    QSocketNotifier *m_notifier = nullptr;
};
