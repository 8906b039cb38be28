#pragma once

#include <gtest/gtest.h>
#include "ZrTestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

#include <csignal>
#include <sys/resource.h>

namespace ZrFileFormatsTest {

// Runs a Python 3 script with the input on its standard input; its standard output.
inline QByteArray runPython(const QString &script, const QByteArray &input, const QStringList &arguments = {})
{
    QProcess python;
    python.start(ZrTest::python3(), QStringList{QStringLiteral("-c"), script} + arguments);
    EXPECT_TRUE(python.waitForStarted());
    python.write(input);
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

inline QJsonArray runPythonJson(const QString &script, const QJsonArray &input, const QStringList &arguments = {})
{
    return QJsonDocument::fromJson(runPython(script, QJsonDocument(input).toJson(QJsonDocument::Compact), arguments))
        .array();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs body in a forked child whose files may not grow beyond limit bytes (a write past it
// fails instead of killing the child); the child's exit code.
inline int runWithFileSizeLimit(rlim_t limit, const std::function<int()> &body);

} // namespace ZrFileFormatsTest

#include "../../../Platform/Tests/ZrChildProcess.h"

inline int ZrFileFormatsTest::runWithFileSizeLimit(rlim_t limit, const std::function<int()> &body)
{
    return ZrTest::runInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small = {limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
            return 126;
        return body();
    });
}
