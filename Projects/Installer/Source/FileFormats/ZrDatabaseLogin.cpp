/*
 * Keeps an installation's database login in its product ini and hands it to the code that
 * connects. storePassword restricts the file first, then writes the user name and the encrypted
 * password. The read functions open the ini anew on each call and pass the password on still
 * encrypted; of them only password() gives the plain text, by sending the stored login through
 * ZrDatabaseEnvironment.
 */
#include "ZrDatabaseLogin.h"

#include "ZrCrypt.h"
#include "ZrCustomDatabaseConfigurations.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrEnvironment.h"
#include "ZrHostAndDatabaseConnectionString.h"
#include "ZrSettingsBuffer.h"
#include "ZrSettingsFiles.h"

#include <QFile>
#include <QTextCodec>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSection = QStringLiteral("Firebird");
// Also the second argument of ZrCrypt::Encrypt, so a stored password belongs to this name and the
// two must change together.
const QString kUserName = QStringLiteral("SYSDBA");

// A missing file and a missing key both give an empty text; callers cannot tell them apart.
QString storedValue(const QString &programPath, const QString &key)
{
    QFile file(ZrDatabaseLogin::productIni(programPath));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QTextCodec::codecForName("Windows-1252")->toUnicode(file.readAll());
    return ZrSettingsBuffer::readValue(text, kSection, key, QString()).toString();
}

// Reads errno, so it must run right after the failed call.
QString systemError(const QString &what, const QString &path)
{
    return QStringLiteral("%1 \"%2\": %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

namespace ZrDatabaseLogin {

QString productIni(const QString &programPath)
{
    return programPath + QStringLiteral("/CorvellaRoradi.ini");
}

QString generatePassword()
{
    // Letters and digits pass unchanged through SQL literals, the environment and ini files.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned size = sizeof alphabet - 1;
    // 256 % 62 is 8, so the limit is 248 = 4 * 62: bytes 0 to 247 hit each character four times,
    // 248 to 255 are skipped.
    constexpr unsigned limit = 256 - 256 % size; // bytes above it would favour the first characters
    QString password;
    while (password.size() < 24) {
        unsigned char bytes[64];
        const ssize_t got = ::getrandom(bytes, sizeof bytes, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return QString();
        }
        for (ssize_t i = 0; i < got && password.size() < 24; ++i)
            if (bytes[i] < limit)
                password += QLatin1Char(alphabet[bytes[i] % size]);
    }
    return password;
}

QString storePassword(const QString &programPath, const QString &password)
{
    if (programPath.isEmpty())
        return QStringLiteral("no program folder for the database login");
    const QString path = productIni(programPath);
    const QByteArray name = QFile::encodeName(path);
    // No O_TRUNC, so the other settings of an existing ini survive. O_NOFOLLOW refuses a link in
    // place of the file.
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return systemError(QStringLiteral("cannot open"), path);
    // The mode given to open counts only for a new file; an existing one gets it here.
    const bool restricted = ::fchmod(descriptor, 0600) == 0;
    // Built before close, which may change errno.
    const QString restrictError = restricted ? QString() : systemError(QStringLiteral("cannot restrict"), path);
    ::close(descriptor);
    if (!restricted)
        return restrictError;
    // The rewrites keep the file's mode.
    if (!WriteIniProfileString(kSection, QStringLiteral("UserName"), kUserName, path)
        || !WriteIniProfileString(kSection, QStringLiteral("Password"), ZrCrypt::Encrypt(password, kUserName), path))
        return QStringLiteral("cannot write the database login into \"%1\"").arg(path);
    return QString();
}

QString storedUserName(const QString &programPath)
{
    return storedValue(programPath, QStringLiteral("UserName"));
}

QString storedPassword(const QString &programPath)
{
    return storedValue(programPath, QStringLiteral("Password"));
}

std::shared_ptr<ZrCustomDatabaseConfigurations> configurations(const QString &programPath,
                                                               const ZrHostAndDatabaseConnectionString &main,
                                                               const ZrHostAndDatabaseConnectionString &files)
{
    return std::make_shared<ZrCustomDatabaseConfigurations>(main, files, storedUserName(programPath),
                                                            storedPassword(programPath));
}

QString password(const QString &programPath)
{
    // Databases and names stay empty because only the login part of the settings is used.
    return ZrDatabaseEnvironment(configurations(programPath, {}, {}), QString(), QString())
        .databaseConnectionSettings(QString())
        .password();
}

// Passes the password on encrypted, as stored. Without a stored login both entries are set to
// empty texts.
void applyTo(ZrEnvironment *environment, const QString &programPath)
{
    if (!environment)
        return;
    environment->setEnvironment(storedUserName(programPath), eiDatabaseUserName);
    environment->setEnvironment(storedPassword(programPath), eiDatabasePassword);
}

} // namespace ZrDatabaseLogin
