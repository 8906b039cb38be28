/*
 * Turns two sources, native window messages and Unix signals, into the one Qt signal
 * wm_EndSessionEmitted. A Unix signal takes a detour: the handler writes its number to a socket
 * pair, the notifier wakes the event loop, and readSignal emits from there, where ordinary code
 * may run. The pair and the handlers belong to the whole process, so one filter at a time sets
 * them up, and only that one, known by its m_notifier, takes them down.
 */
#include "ZrApplicationEventFilter.h"

#include "ZrLogger.h"
#include "ZrWindowTypes.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

constexpr UINT kWmEndSession = 22;
const char *const kWindowsMessage = "windows_generic_MSG";

// Write end and read end of the pipe from the signal handler to the event loop.
int s_signalPipe[2] = {-1, -1};

extern "C" void endSessionSignalHandler(int signalNumber)
{
    // Only async-signal-safe calls such as write are allowed here, and the interrupted code must
    // find its errno unchanged.
    const int saved = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(s_signalPipe[0], &byte, 1);
    errno = saved;
}

void setHandler(int signalNumber, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Lets interrupted system calls resume where the system can restart them, instead of failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

ZrApplicationEventFilter::ZrApplicationEventFilter(QObject *parent)
    : QObject(parent)
{
    if (s_signalPipe[0] >= 0) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrApplicationEventFilter::ctor", QStringLiteral("Another filter already handles the end of the session"));
        return;
    }
    // Non-blocking at both ends: the handler must not hang on a full buffer, and readSignal reads
    // until nothing is left.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, s_signalPipe) != 0) {
        s_signalPipe[0] = s_signalPipe[1] = -1;
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrApplicationEventFilter::ctor", QStringLiteral("No pipe for the end-of-session signals, errno: %1"),
               errno);
        return;
    }
    m_notifier = new QSocketNotifier(s_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ZrApplicationEventFilter::readSignal);
    claimSignals();
}

void ZrApplicationEventFilter::claimSignals()
{
    if (s_signalPipe[0] < 0)
        return;
    setHandler(SIGTERM, endSessionSignalHandler);
    setHandler(SIGHUP, endSessionSignalHandler);
}

ZrApplicationEventFilter::~ZrApplicationEventFilter()
{
    if (!m_notifier)
        return;
    // The default handlers come back before the descriptors close, so no late signal is written to
    // a closed or reused one.
    setHandler(SIGTERM, SIG_DFL);
    setHandler(SIGHUP, SIG_DFL);
    delete m_notifier;
    ::close(s_signalPipe[0]);
    ::close(s_signalPipe[1]);
    s_signalPipe[0] = s_signalPipe[1] = -1;
}

bool ZrApplicationEventFilter::nativeEventFilter(const QByteArray &eventType, void *message, long *result)
{
    if (eventType != kWindowsMessage || !message)
        return false;
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg->message == kWmEndSession && msg->wParam == 1) {
        if (result)
            *result = 1;
        emit wm_EndSessionEmitted();
    }
    return false;
}

void ZrApplicationEventFilter::readSignal()
{
    char bytes[16];
    ssize_t count = 0;
    bool received = false;
    // Signals that have piled up are drained together and lead to one emission.
    while ((count = ::read(s_signalPipe[1], bytes, sizeof bytes)) > 0)
        received = true;
    if (!received)
        return;
    ZR_LOG(s_logger, ZrLogger::Info, "ZrApplicationEventFilter::readSignal", QStringLiteral("End of the session, signal: %1"),
           static_cast<int>(bytes[0]));
    emit wm_EndSessionEmitted();
}
