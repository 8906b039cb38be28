/*
 * Turns an application type into fixed text through one switch in which each branch writes the
 * text, so the caller's string is replaced even when the result is false.
 */
#include "ZrAppType.h"

bool AppTypeToString(QString &text, ZrAppType type)
{
    bool known = true;
    switch (type) {
    case ZrAppType::None: text = QStringLiteral("None"); break;
    case ZrAppType::Roradi: text = QStringLiteral("Roradi"); break;
    case ZrAppType::Cad: text = QStringLiteral("Cad"); break;
    case ZrAppType::Notifier: text = QStringLiteral("Notifier"); break;
    case ZrAppType::Installer: text = QStringLiteral("Installer"); break;
    case ZrAppType::BackupManager: text = QStringLiteral("BackupManager"); break;
    case ZrAppType::SessionManager: text = QStringLiteral("SessionManager"); break;
    case ZrAppType::PluginManager: text = QStringLiteral("PluginManager"); break;
    case ZrAppType::CadConverter: text = QStringLiteral("CadConverter"); break;
    case ZrAppType::HelpBrowser: text = QStringLiteral("HelpBrowser"); break;
    case ZrAppType::EntryConverter: text = QStringLiteral("EntryConverter"); break;
    case ZrAppType::PasswordGenerator: text = QStringLiteral("PasswordGenerator"); break;
    case ZrAppType::Service: text = QStringLiteral("Service"); break;
    case ZrAppType::ErpImporter: text = QStringLiteral("ErpImporter"); break;
    case ZrAppType::CRMImporter: text = QStringLiteral("CRMImporter"); break;
    // A regular enumerator with its own text, yet reported as not known, just like a number
    // outside the enum.
    case ZrAppType::Unknown:
        text = QStringLiteral("Unknown");
        known = false;
        break;
    case ZrAppType::ERechnungToolkit: text = QStringLiteral("V-Orerizoz Uvuvazo"); break;
    // Reached by a number cast to the type without an enumerator, such as 12, which the enum
    // leaves out between 11 and 13.
    default:
        text = QStringLiteral("Invalid");
        known = false;
        break;
    }
    return known;
}
