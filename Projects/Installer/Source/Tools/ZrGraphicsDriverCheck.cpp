/*
 * Searches the display adapters in the machine registry for an Intel driver below a fixed version
 * and date, and builds a warning box for the first one found. The search runs through a callback:
 * the enumeration opens one adapter at a time, the callback tests it and, on a hit, builds the box
 * while that adapter is still open. The box takes its texts from the registry then and does not
 * need the adapter later. Ownership passes from the builder to the caller, and once the box is
 * shown, to the box itself.
 */
#include "ZrGraphicsDriverCheck.h"

#include "ZrMessageBox.h"
#include "ZrRegistry.h"
#include "ZrRegistryReader.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>

#include <array>
#include <optional>

namespace {

const char *const DisplayAdapterClassKey =
    "SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}";
const char *const IntelDriverDownloadPage = "https://www.intel.com/content/www/us/en/download-center/home.html";
// These texts are shown to the user, while the arrays below hold the same limits for comparing, so
// change both together. The date text is month-day-year, the form isOutdatedDate() reads.
const char *const FixedVersionText = "26.20.100.7755";
const char *const FixedDateText = "1-9-2020";
constexpr std::array<quint32, 4> FixedVersion{26, 20, 100, 7755};
constexpr std::array<quint32, 3> FixedDate{2020, 1, 9}; // year, month, day

// The context is part of the lookup key: with another context or a changed source text no
// translation is found, and the source text is shown.
QString translate(const char *text)
{
    return QCoreApplication::translate("ZrIntelGraphicsDriverBugMessageBox", text);
}

// The captured groups as unsigned 32-bit numbers; none when the text does not match or a group
// does not fit.
template <std::size_t N>
std::optional<std::array<quint32, N>> numbers(const QRegularExpression &pattern, const QString &text,
                                              const std::array<int, N> &groups)
{
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    std::array<quint32, N> result{};
    for (std::size_t i = 0; i < N; ++i) {
        bool ok = false;
        result[i] = match.capturedRef(groups[i]).toUInt(&ok, 10);
        if (!ok)
            return std::nullopt;
    }
    return result;
}

bool isOutdatedVersion(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)")));
    const auto version = numbers<4>(pattern, text, {1, 2, 3, 4});
    return version && *version < FixedVersion;
}

bool isOutdatedDate(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,2})-([0-9]{1,2})-([0-9]{4})")));
    // The group order turns month-day-year into year, month, day for the comparison: "12-31-2019"
    // becomes {2019, 12, 31}, which is below {2020, 1, 9}.
    const auto date = numbers<3>(pattern, text, {3, 1, 2});
    return date && *date < FixedDate;
}

} // namespace

void ShowIntelGraphicsDriverBugMessageBoxIfNeeded(QWidget *parent)
{
    std::unique_ptr<ZrMessageBox> box = CreateIntelGraphicsDriverBugMessageBoxIfNeeded(parent);
    if (!box)
        return;
    // A message box is modal from construction; this one must not hold up the wizard.
    box->setModal(false);
    box->show();
    // The box deletes itself after it finishes, and show() does not wait for that. Without the
    // release the box would be destroyed at the end of this function, just after appearing.
    box.release();
}

std::unique_ptr<ZrMessageBox> CreateIntelGraphicsDriverBugMessageBoxIfNeeded(QWidget *parent)
{
    std::unique_ptr<ZrMessageBox> box;
    ForEachDisplayAdapter([&](ZrRegistry &adapter) {
        // True moves on to the next adapter and false ends the search, so there is one box even
        // with several outdated adapters.
        if (!HasOutdatedIntelGraphicsDriver(adapter))
            return true;
        box = CreateIntelGraphicsDriverBugMessageBox(adapter, parent);
        return false;
    });
    return box;
}

void ForEachDisplayAdapter(const std::function<bool(ZrRegistry &)> &callback)
{
    const QString classKey = QString::fromLatin1(DisplayAdapterClassKey);
    const std::unique_ptr<ZrRegistryKey> key =
        openRegistryKey(ZrRegistryStore::LocalMachine, classKey.toStdWString().c_str(), ZrRegistryStore::KeyRead);
    // If the class key cannot be opened the callback is never called, and the callers then act as
    // if no adapter qualified.
    if (!key)
        return;
    // The class key can hold other subkeys, such as "Properties"; only names like "0000" or "0001"
    // are adapters.
    static const QRegularExpression adapterName(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}")));
    for (const std::wstring &name : key->subKeyNames()) {
        const QString subKey = QString::fromStdWString(name);
        if (!adapterName.match(subKey).hasMatch())
            continue;
        // Lives for one turn of the loop, so a callback must not keep a reference to it.
        ZrRegistry adapter(ZrIRegistry::HKEY_LOCAL_MACHINE, classKey + QLatin1Char('\\') + subKey,
                           ZrIRegistry::KEY_READ);
        if (!callback(adapter))
            return;
    }
}

bool HasOutdatedIntelGraphicsDriver(ZrRegistry &adapter)
{
    if (adapter.readString(QStringLiteral("ProviderName")) != QLatin1String("Intel Corporation"))
        return false;
    // Both must be older: a driver 26.20.100.7000 dated 3-1-2020 is not reported. An empty or
    // unreadable value counts as not outdated.
    return isOutdatedVersion(adapter.readString(QStringLiteral("DriverVersion")))
           && isOutdatedDate(adapter.readString(QStringLiteral("DriverDate")));
}

std::unique_ptr<ZrMessageBox> CreateIntelGraphicsDriverBugMessageBox(ZrRegistry &adapter, QWidget *parent)
{
    auto box = std::make_unique<ZrMessageBox>(parent);
    box->setTextFormat(Qt::RichText);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(translate("Corvella Roradi Installation-Assistent"));
    box->setText(translate("<b><b>Warning</b> outdated drivers detected"));
    box->setInformativeText(
        translate("Your Intel graphics card is using outdated drivers.<br/><br/>"
                  "This can have a negative impact on the performance of Corvella Roradi services (increased CPU "
                  "load).<br/><br/>"
                  "You can install and use Corvella Roradi normally, but you should update the drivers of your Intel "
                  "graphics card as soon as possible.<br/><br/>"
                  "You can find current drivers <a href=\"%1\">directly at Intel</a>.")
            .arg(QLatin1String(IntelDriverDownloadPage)));
    // Qt creates this label inside setInformativeText(), so the search has to come after it. The
    // name is internal to Qt; if it is not found, the box goes without these settings.
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setOpenExternalLinks(true);
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::LinksAccessibleByMouse);
    }
    const QString fixedCaption = translate("The bug has been fixed as of this version:");
    const QString foundCaption = translate("Device found:");

    // The detail text shows the values as read, not the parsed numbers.
    const QString driverDate = adapter.readString(QStringLiteral("DriverDate"));
    const QString driverVersion = adapter.readString(QStringLiteral("DriverVersion"));
    const QString driverDesc = adapter.readString(QStringLiteral("DriverDesc"));
    const QString providerName = adapter.readString(QStringLiteral("ProviderName"));
    const QString matchingDeviceId = adapter.readString(QStringLiteral("MatchingDeviceId"));
    // One arg() call replaces all nine markers at once, so a value holding "%1" stays as it is.
    box->setDetailedText(QStringLiteral("%1\nMatchingDeviceId:\t\t%2\nProviderName:\t\t%3\nDriverDesc:\t\t%4\n"
                                        "DriverVersion:\t\t%5\nDriverDate:\t\t%6\n\n%7\nDriverVersion:\t\t%8\n"
                                        "DriverDate:\t\t%9")
                             .arg(foundCaption, matchingDeviceId, providerName, driverDesc, driverVersion, driverDate,
                                  fixedCaption, QString::fromLatin1(FixedVersionText), QString::fromLatin1(FixedDateText)));
    // Whoever shows the box must release the unique_ptr, or it would delete the box a second time.
    // A box that is never shown is freed by the pointer as usual.
    QObject::connect(box.get(), &QMessageBox::finished, box.get(), &QObject::deleteLater);
    return box;
}
