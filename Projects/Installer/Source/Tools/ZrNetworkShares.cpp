/*
 * Creates, deletes and looks up Windows disk shares through ZrShareTable, and answers whether a
 * path exists and whether the computer is in a domain. Status codes are turned into results in
 * different ways: creating a share returns false, with a warning box for the statuses it names,
 * while deletion and the domain query throw an exception carrying the text. The two existence
 * checks only answer yes or no. No state is kept between calls.
 */
#include "ZrNetworkShares.h"

#include "ZrDomainMembership.h"
#include "ZrGuiThread.h"
#include "ZrMessageBox.h"
#include "ZrShareTable.h"
#include "ZrSystemHelpers.h"
#include "ZrWindowsError.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <stdexcept>

namespace {

constexpr uint32_t kInvalidParameter = 87;
constexpr uint32_t kInvalidLevel = 124;
constexpr uint32_t kRedirectedPath = 2117;
constexpr uint32_t kNotEnoughMemory = 8;

QString tr(const char *text)
{
    return QCoreApplication::translate("ZrNetworkShares", text);
}

// Waits until ZrWarning has returned in the GUI thread, so the text can be captured by reference.
void showWarning(const QString &text)
{
    runInGuiThreadAndWait([&] { ZrWarning(nullptr, tr("Error"), text, Zr::Ok); });
}

// Type, maximum uses, current uses and password are fixed here and not taken from the share;
// uint32_t(-1) prints as 4294967295. The single arg() call leaves a "%1" inside a path or remark
// as it is.
QString dump(const ZrShareInfo &share)
{
    return QStringLiteral("{shi2_netname = %1\nshi2_type = %2\nshi2_remark = %3\nshi2_permissions = %4\n"
                          "shi2_max_uses = %5\nshi2_current_uses = %6\nshi2_path = %7\nshi2_passwd = %8}")
        .arg(share.name, QString::number(0u), share.remark, QString::number(share.permissions),
             QString::number(uint32_t(-1)), QString::number(0u), share.path, QString());
}

} // namespace

bool CreateNetworkShare(const QString &directory, QString &shareName, bool fullAccess)
{
    ZrShareInfo share;
    share.path = directory;
    share.remark = QStringLiteral("Corvella Roradi Freigabe");
    share.permissions = fullAccess ? 127 : 1;
    for (int attempt = 0;; ++attempt) {
        // The suffix is added to the wanted name, which stays unchanged until success: "Docs",
        // "Docs_1", "Docs_2", not "Docs_1_2". There is no upper limit; the first status other than
        // a duplicate name ends the loop.
        share.name = attempt == 0 ? shareName : QStringLiteral("%1_%2").arg(shareName).arg(attempt);
        const uint32_t status = ZrShareTable::add(share);
        switch (status) {
        case ZrWindowsError::Success:
            shareName = share.name;
            return true;
        case ZrShareTable::ErrorDuplicateShare:
            // Continues the for loop, not the switch, and so tries the next suffix.
            continue;
        case ZrWindowsError::AccessDenied:
            showWarning(tr("Unable to create share: You do not have the permission to create this share."));
            return false;
        case kInvalidParameter:
            // The dump is inserted last, so a percent marker in the path or name is not replaced
            // by a later arg().
            showWarning(tr("Unable to create share: Error in system call: Invalid parameter (Index: %1, Dump %2)")
                            .arg(0u)
                            .arg(dump(share)));
            return false;
        case ZrShareTable::ErrorInvalidName:
            showWarning(tr("Unable to create share: The character or file system name is invalid."));
            return false;
        case kInvalidLevel:
            showWarning(tr("Unable to create share: Error in system call."));
            return false;
        case ZrShareTable::ErrorUnknownDevDir:
            showWarning(tr("Unable to create share: Error during system call: The path does not exist."));
            return false;
        case kRedirectedPath:
            showWarning(tr("Unable to create share: The operation is invalid for a redirected resource. The "
                           "specified device name is assigned to a shared resource."));
            return false;
        default:
            return false;
        }
    }
}

bool DeleteNetworkShare(const QString &shareName)
{
    const uint32_t status = ZrShareTable::remove(shareName);
    if (status == ZrWindowsError::Success)
        return true;
    // A share that is already gone is no error, so a repeated deletion returns false and does not
    // throw.
    if (status == ZrShareTable::ErrorNetNameNotFound)
        return false;
    QString text;
    switch (status) {
    case ZrWindowsError::AccessDenied:
        text = QStringLiteral("Freigabe konnte nicht gelöscht werden: Sie verfügen nicht über die Berechtigung, "
                              "diese Freigabe zu löschen.\n\nFreigabe: %1");
        break;
    case kNotEnoughMemory:
        text = QStringLiteral("Freigabe konnte nicht gelöscht werden: Nicht genügend verfügbarer Speicher.\n\nFreigabe: %1");
        break;
    case kInvalidParameter:
        text = QStringLiteral("Freigabe konnte nicht gelöscht werden: Fehler im Systemaufruf: Ungültiger "
                              "Parameter\n\nFreigabe: %1");
        break;
    default:
        text = QStringLiteral("Freigabe konnte nicht gelöscht werden: Unbekannter Fehler.\n\nFreigabe: %1");
        break;
    }
    // The share name is filled in here for all the texts above. what() holds the text in the local
    // 8-bit encoding, so read it back with fromLocal8Bit() to keep the umlauts.
    throw std::runtime_error(text.arg(shareName).toLocal8Bit().toStdString());
}

// False for a null name and for any status but success, so it does not prove that a name is free.
// CreateNetworkShare() does not ask here but learns of a taken name from the add call itself.
bool ShareExists(const wchar_t *shareName)
{
    return shareName && ZrShareTable::get(QString::fromWCharArray(shareName), nullptr) == ZrWindowsError::Success;
}

// True for files and directories alike; null and empty paths give false before Qt is asked.
bool PathExistsW(const wchar_t *path)
{
    return path && *path && QFileInfo::exists(QString::fromWCharArray(path));
}

bool IsComputerInDomain()
{
    QString name;
    uint32_t status = 0;
    // Any code but zero is a failure, and the join status is looked at only after success. The
    // exception text is the system's message, a blank line and the translated caption.
    if (const uint32_t code = ZrDomainMembership::joinInformation(&name, &status)) {
        throw std::runtime_error(QStringLiteral("%1\r\n\r\n%2")
                                     .arg(SysErrorMessage(int(code)), tr("Domain Info Get Failed"))
                                     .toLocal8Bit()
                                     .toStdString());
    }
    // Any other join state, such as a workgroup, gives false.
    return status == ZrDomainMembership::DomainName;
}
