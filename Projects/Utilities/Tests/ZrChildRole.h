#pragma once

// The test program re-executed as a child in a role, for tests of processes and of files that
// other processes hold. The role and its files travel as arguments after kRoleSwitch; the
// child reports by appending its pid as one line to the report file once it is ready.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtTest/QTest>

#include <memory>

namespace ZrChildRole {

inline const QString kRoleSwitch = QStringLiteral("--zr-child-role");

// exit: exits at once with kExitCode; run: runs until stopped; ignore-term: ignores SIGTERM;
// hold: keeps the held file open until stopped.
constexpr int kExitCode = 7;

inline QString program()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

inline QStringList arguments(const QString &role, const QString &report,
                             const QString &held = QString())
{
    QStringList list{QStringLiteral("--gtest_filter=ZrChildRole.PlaysTheRoleOnItsCommandLine"),
                     kRoleSwitch, role, report};
    if (!held.isEmpty())
        list << held;
    return list;
}

// The pids the children have reported so far, in order.
inline QList<qint64> reportedPids(const QString &report)
{
    QList<qint64> pids;
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return pids;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            pids << line.toLongLong();
    }
    return pids;
}

inline bool waitForReports(const QString &report, int count, int ms = 60000)
{
    return QTest::qWaitFor([&] { return reportedPids(report).size() >= count; }, ms);
}

inline bool processExists(qint64 pid)
{
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

// An application object for the event loop, made for one test unless one exists already.
class Application
{
public:
    Application()
    {
        if (!QCoreApplication::instance())
            m_application = std::make_unique<QCoreApplication>(m_argc, m_argv);
    }
    ~Application()
    {
        // Objects released with deleteLater go before the application does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    int m_argc = 1;
    char m_name[18] = "ZrUtilitiesTests";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_application;
};

} // namespace ZrChildRole
