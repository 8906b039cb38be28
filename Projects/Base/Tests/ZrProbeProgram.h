#pragma once

#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>

namespace ZrBaseTest {

class Databases;

// The environment a probe runs in: platform, runtime, data and configuration folders under root,
// offscreen, no Firebird root of the tests' own, no leak report.
QProcessEnvironment probeEnvironment(const QString &root);

// The variables of a probe mode that logs in: the user, the sign, the configuration and the key
// of the session table (a fresh one unless given).
QMap<QString, QString> loginVariables(int user, const QString &sign,
                                      const QString &config = QStringLiteral("/opt/app/Roradi.ini"),
                                      const QString &key = QUuid::createUuid().toString(QUuid::Id128));

// The application probe in a program folder of its own, with a workstation configuration that
// names a data database, started as a second program of the suite.
class ProbeProgram
{
public:
    // False when the folder could not be made.
    bool prepare();
    void configure(const QString &database, const QString &user, const QString &password);
    // prepare, then configure with the data database of the databases.
    bool prepareFor(const Databases &databases);

    // Starts the probe in the mode, of the application type, with further variables.
    void start(QProcess &process, const char *mode, int type, const QMap<QString, QString> &variables = {}) const;
    // Reads standard output until the line "<key>=..." came; false after the time-out.
    static bool waitForLine(QProcess &process, QByteArray &output, const QByteArray &key, int milliseconds = 60000);
    // The "key=value" lines of an output.
    static QMap<QString, QString> values(const QByteArray &output);

private:
    QTemporaryDir m_folder {QDir::tempPath() + QStringLiteral("/zrprobe-XXXXXX")};
    QString m_programFolder;
    QString m_program;
};

} // namespace ZrBaseTest
