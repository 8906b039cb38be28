/*
 * Keeps one log window for the process and feeds it Qt's messages through a message handler.
 * CreateLogger publishes the window before it installs the handler, and DestroyLogger withdraws it
 * before deleting it. The mutex covers each of these changes and the handler's whole call.
 */
#include "ZrLogWin.h"

#include "ZrTextEdit.h"
#include "ZrVBoxLayout.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>

namespace {

// Recursive, because a message raised while the window appends text enters the handler again on
// the same thread.
QMutex s_globalMutex(QMutex::Recursive);
// Turns null by itself when the window is deleted elsewhere.
QPointer<ZrLogWin> s_global;

void logToGlobalWindow(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    QMutexLocker locker(&s_globalMutex);
    if (s_global)
        s_global->log(type, message);
}

} // namespace

ZrLogWin::ZrLogWin(QWidget *parent)
    : QWidget(parent)
    , m_edit(new ZrTextEdit(this))
{
    auto *layout = new ZrVBoxLayout(this);
    layout->setMargin(7);
    layout->addWidget(m_edit, 1);
    m_edit->setReadOnly(true);
    m_edit->setFontFamily(QStringLiteral("courier"));
    QFont font = m_edit->font();
    font.setFamily(QStringLiteral("courier"));
    m_edit->setFont(font);
    setMinimumSize(450, 600);
}

ZrLogWin::~ZrLogWin() = default;

void ZrLogWin::log(QtMsgType, const QString &message)
{
    if (QThread::currentThread() == thread()) {
        append(message);
        return;
    }
    QMetaObject::invokeMethod(this, [this, message]() { append(message); }, Qt::QueuedConnection);
}

void ZrLogWin::append(const QString &message)
{
    m_edit->append(m_prefix + message);
    m_edit->update();
}

void ZrLogWin::setSpacing(int count)
{
    // A negative count means no indentation; lines already written keep theirs.
    m_prefix = QString(qMax(0, count), QLatin1Char(' '));
}

ZrLogWin *GlobalLogWin()
{
    return s_global.data();
}

void CreateLogger()
{
    if (!s_global) {
        auto *window = new ZrLogWin(nullptr);
        {
            QMutexLocker locker(&s_globalMutex);
            s_global = window;
        }
        qInstallMessageHandler(logToGlobalWindow);
    }
    s_global->show();
}

void DestroyLogger()
{
    ZrLogWin *window = nullptr;
    {
        // Once the pointer is null, messages raised during the deletion find no window.
        QMutexLocker locker(&s_globalMutex);
        window = s_global.data();
        s_global = nullptr;
    }
    delete window;
}

void LoggerSetSpacing(int count)
{
    if (s_global)
        s_global->setSpacing(count);
}
