/*
 * Turns the installations held by the settings into rows of HTML. The constructor picks a template
 * for workstation or server and fills in the sizes, which are the same for all rows; data() then
 * fills in the remaining placeholders for one row. The other accessors return the raw, unescaped
 * fields of a record. All of them read the list in the settings, so the model keeps no copy that
 * could go stale.
 */
#include "ZrInstallItemModel.h"

#include "SetupZrSettings.h"
#include "ZrHighDpi.h"
#include "ZrServiceUtilities.h"

namespace {

// A row: logo and name, then a table of captions and values.
const QString s_itemHead = QStringLiteral(
    "<html><head></head><body><font style='font-size:%1px'>"
    "<table><tr>"
    "<td><img src=':/bitmaps/zrologo.svg' border='%2' width='%3' height='%4'/></td>"
    "<td style='vertical-align:middle;'><font style='font-size:%5px'><b>%6</b></font></td>"
    "</tr></table>"
    "<table>"
    "<tr><td>%7:</td><td>%8</td></tr>"
    "<tr><td>%9:</td><td>%10</td></tr>");
const QString s_itemTail = QStringLiteral("</table></font></body></html>");

// Both parts must be defined above this line, because objects in one source file are initialized
// in the order of their definition.
const QString s_workstationTemplate = s_itemHead + s_itemTail;

// arg() fills placeholders by number and not by position, so %17 may stand before %14 and still
// receives the last argument.
const QString s_serverTemplate = s_itemHead
                                 + QStringLiteral("<tr><td>%11:</td><td>%12</td></tr>"
                                                  "<tr><td>%13:</td><td %17>%14</td></tr>"
                                                  "<tr><td>%15:</td><td>%16</td></tr>")
                                 + s_itemTail;

// Type 6 is a workstation too: the choose-installation page sets it and may be shown again.
bool isWorkstationType(ZrSetupType type)
{
    return type == stWorkstationsInstall || type == stWorkstationUninstall || type == stWorkstationUpdate;
}

// The machine's services, read once per process.
const QStringList &installedServiceNames()
{
    // A service installed or removed while the process runs is not noticed.
    static const QStringList names = ZrServiceUtilities::getServiceNames();
    return names;
}

// Drops entries that are blank after trimming: " A ", " " and "B" give "A" and "B".
QStringList trimmedNonEmptyStrings(const QStringList &strings)
{
    QStringList result;
    for (const QString &text : strings) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

// Registry values are outside text: they go into the markup escaped.
QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

ZrInstallItemModel::ZrInstallItemModel(Setup::ZrSettings *settings, QObject *parent)
    : QAbstractListModel(parent)
    , m_settings(settings)
{
    if (m_settings->installations().isEmpty()) {
        emit noExistingInstallation();
        return;
    }
    // The template is chosen once, while data() asks for the setup type on each call. The type
    // must therefore stay within its group, workstation or server, during the model's life, or
    // arguments and placeholders no longer match.
    m_itemTemplate = isWorkstationType(m_settings->setupType()) ? s_workstationTemplate : s_serverTemplate;
    // Each arg() replaces the lowest number left, so these five calls use up %1 to %5 and data()
    // continues at %6. A new size placeholder would shift all numbers after it.
    m_itemTemplate = m_itemTemplate.arg(ZrHighDpi::getDpiAdjustedFontSize(11))
                         .arg(ZrHighDpi::getDpiAdjustedWidth(1))
                         .arg(ZrHighDpi::getDpiAdjustedWidth(24))
                         .arg(ZrHighDpi::getDpiAdjustedHeight(24))
                         .arg(ZrHighDpi::getDpiAdjustedFontSize(13));
}

ZrInstallItemModel::~ZrInstallItemModel() = default;

// hasIndex() tests against rowCount() and columnCount(), which are 0 below a valid parent, so
// child indexes come out invalid.
QModelIndex ZrInstallItemModel::index(int row, int column, const QModelIndex &parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex ZrInstallItemModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ZrInstallItemModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children.
    return parent.isValid() ? 0 : installationCount();
}

int ZrInstallItemModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ZrInstallItemModel::data(const QModelIndex &index, int role) const
{
    // An index may have been created before the list became shorter, so its row is checked again.
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= installationCount())
        return QVariant();
    const ZrInstallationInfo info = m_settings->installations().at(index.row());
    const ZrSetupType type = m_settings->setupType();
    const QString titleWithVersion =
        QStringLiteral("%1 (Version: %2)").arg(html(info.displayName), html(info.displayVersion));

    if (isWorkstationType(type)) {
        // Five arguments for %6 to %10. They are inserted in one pass, so a percent sign followed
        // by a digit in a registry value is not replaced in turn.
        return m_itemTemplate.arg(titleWithVersion, tr("Program path"), html(info.installLocation), tr("Server share"),
                                  html(info.serverShare));
    }

    const QString firebirdService = QStringLiteral("FirebirdServer") + info.firebirdInstanceName;
    // The service name is a fixed prefix plus the instance name, and it has to match an installed
    // service including upper and lower case.
    const bool firebirdInstalled = installedServiceNames().contains(firebirdService, Qt::CaseSensitive);
    QStringList services = trimmedNonEmptyStrings(info.serviceNames);
    // Escaping comes before joining, because the line break used as separator must remain markup.
    for (QString &service : services)
        service = html(service);
    const bool update = type == stUpdate;
    // A Firebird service that is not installed is shown in bold dark red, except during an update,
    // where the style stays empty.
    const QString highlight = update || firebirdInstalled ? QString()
                                                          : QStringLiteral("style='color:darkred;font-weight:bold;'");
    // Twelve arguments for %6 to %17, in numerical order. An update shows the name without its
    // version and lists the services on one line; the other server types put each service on its
    // own line.
    return m_itemTemplate.arg(update ? html(info.displayName) : titleWithVersion, tr("Program path"),
                              html(info.installLocation), tr("AppData path"), html(info.appDataPath),
                              tr("Database path"), html(info.databasePath), tr("Firebird Service"),
                              html(firebirdService), tr("Services"),
                              services.join(update ? QStringLiteral(", ") : QStringLiteral("<br>")), highlight);
}

QString ZrInstallItemModel::installationValue(int row, int field) const
{
    if (row < 0 || row >= installationCount())
        return QString();
    const ZrInstallationInfo &info = m_settings->installations().at(row);
    switch (field) {
    case 0:
        return info.displayName;
    case 1:
        return info.installLocation;
    case 2:
        return info.appDataPath;
    case 3:
        return info.databasePath;
    case 4:
        return info.serverShare;
    case 5:
        return info.workstationLocalPath;
    default:
        return QString();
    }
}

// The pointer leads into the list itself, so it must not be kept across a change of the
// installations.
const QString *ZrInstallItemModel::installationAt(int row) const
{
    if (row < 0 || row >= installationCount())
        return nullptr;
    return &m_settings->installations().at(row).installLocation;
}

ZrInstallationInfo ZrInstallItemModel::installationForIndex(const QModelIndex &index) const
{
    // An invalid index has row -1 and so ends in the empty record.
    const int row = index.row();
    if (row < 0 || row >= installationCount())
        return ZrInstallationInfo();
    return m_settings->installations().at(row);
}

int ZrInstallItemModel::installationCount() const
{
    return m_settings->installations().size();
}
