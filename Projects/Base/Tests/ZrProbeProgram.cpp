/*
 * Sets up the application probe as a separate program and talks to it through environment
 * variables and its standard output. prepare copies the program into a temporary folder and
 * configure writes the two ini files beside it; start then needs both. What the probe prints is
 * collected by waitForLine and split into pairs by values.
 */
#include "ZrProbeProgram.h"

#include "ZrBaseTestSupport.h"
#include "ZrCrypt.h"

#include <QDir>
#include <QFile>

namespace ZrBaseTest {

namespace {

bool write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A write that takes fewer bytes than given counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

QProcessEnvironment probeEnvironment(const QString &root)
{
    const QDir folder(root);
    // Starts from the environment of the tests, so that whatever is not replaced below still
    // reaches the probe.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FIREBIRD"));
    environment.insert(QStringLiteral("ZR_PLATFORM_ROOT"), folder.filePath(QStringLiteral("platform")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Leaks of a probe are not what these tests look at.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return environment;
}

QMap<QString, QString> loginVariables(int user, const QString &sign, const QString &config, const QString &key)
{
    return {{QStringLiteral("ZR_PROBE_USER"), QString::number(user)},
            {QStringLiteral("ZR_PROBE_SIGN"), sign},
            {QStringLiteral("ZR_PROBE_CONFIG"), config},
            {QStringLiteral("ZR_PROBE_KEY"), key}};
}

bool ProbeProgram::prepare()
{
    m_programFolder = m_folder.filePath(QStringLiteral("Program"));
    m_program = m_programFolder + QStringLiteral("/CorvellaProbe");
    // QFile::copy does not replace an existing file, so a second prepare on the same object
    // returns false.
    if (!m_folder.isValid() || !QDir().mkpath(m_programFolder)
        || !QFile::copy(QString::fromUtf8(ZR_APPLICATION_PROBE), m_program))
        return false;
    // Gives the program folder a complete pair of ini files at once; a later configure overwrites
    // both.
    configure(QStringLiteral("127.0.0.1/1:/nowhere/none.fdb"), QStringLiteral("SYSDBA"), QStringLiteral("x"));
    return true;
}

void ProbeProgram::configure(const QString &database, const QString &user, const QString &password)
{
    write(m_programFolder + QStringLiteral("/Workstation.ini"),
          "[Directories]\r\nDocuments=" + database.toUtf8() + "\r\nAppData="
              + QFile::encodeName(m_folder.filePath(QStringLiteral("AppData"))) + "\r\n");
    // The password is encrypted together with the user name, so the two entries belong together: a
    // changed user needs the password written anew.
    write(m_programFolder + QStringLiteral("/CorvellaRoradi.ini"),
          "[Firebird]\r\nUserName=" + user.toUtf8() + "\r\nPassword=" + ZrCrypt::Encrypt(password, user).toLatin1() + "\r\n");
}

bool ProbeProgram::prepareFor(const Databases &databases)
{
    if (!prepare())
        return false;
    configure(databases.server().connectionString(databases.dataPath()), databases.server().user,
              databases.server().password);
    return true;
}

void ProbeProgram::start(QProcess &process, const char *mode, int type, const QMap<QString, QString> &variables) const
{
    QProcessEnvironment environment = probeEnvironment(m_folder.path());
    environment.insert(QStringLiteral("ZR_PROBE_MODE"), QString::fromLatin1(mode));
    environment.insert(QStringLiteral("ZR_PROBE_TYPE"), QString::number(type));
    // Inserted last, so a variable of the caller wins over the same name set above.
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
    // Keeps diagnostics on standard error out of the "key=value" lines.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Not the program folder: a probe that looked for its ini files in the working directory would
    // not find them.
    process.setWorkingDirectory(QDir::tempPath());
    process.start(m_program, QStringList());
}

bool ProbeProgram::waitForLine(QProcess &process, QByteArray &output, const QByteArray &key, int milliseconds)
{
    // Events go on meanwhile: the test's own listeners and notices run on them.
    return waitFor(
        [&] {
            output += process.readAllStandardOutput();
            // The key has to stand at the start of the output or of a line, so "ID" is not found
            // inside "GRID=1". The output is kept by the caller and grows from call to call, so a
            // line that came earlier is found at once.
            return output.startsWith(key + '=') || output.contains('\n' + key + '=');
        },
        milliseconds);
}

QMap<QString, QString> ProbeProgram::values(const QByteArray &output)
{
    QMap<QString, QString> values;
    for (const QByteArray &line : output.split('\n')) {
        // The first equals sign divides the line: "a=b=c" gives "b=c" for a. Lines without one or
        // with nothing before it are dropped, and of a repeated key the last value stays.
        const int at = line.indexOf('=');
        if (at > 0)
            values.insert(QString::fromUtf8(line.left(at)), QString::fromUtf8(line.mid(at + 1)));
    }
    return values;
}

} // namespace ZrBaseTest
