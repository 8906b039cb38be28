/*
 * Lets the user choose the program, app data and database folders and checks them before the
 * wizard moves on. showPage() reads the archive sizes, copies the stored paths into the rows and
 * calls reloadPathInformation(), which groups the rows by drive in m_drives and compares the
 * needed space with the free space. A finished path edit runs that grouping again and updates the
 * warning. saveSettings() runs the full validation and then writes the paths and ports to the
 * settings. m_drives must be rebuilt after a path changes, because validatePaths() checks space
 * against the list as it stands.
 */
#include "ZrChooseLocationPage.h"

#include "SetupZrSettings.h"
#include "ZrFileExtractor.h"
#include "ZrFileHelpers.h"
#include "ZrFirebirdConfigWidget.h"
#include "ZrFormatHelpers.h"
#include "ZrGridLayout.h"
#include "ZrGroupBox.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrPathSelectionWidget.h"
#include "ZrRuntimeFiles.h"
#include "ZrVBoxLayout.h"
#include "ZrVolumes.h"

#include <QDir>
#include <QSpacerItem>

#include <algorithm>
#include <memory>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// Compared with the archive names in the setup data, and also used as keys for the rows and sizes.
// A name that matches no archive leaves its required size untouched by readRequiredSizes().
const QString kProgram = QStringLiteral("Program");
const QString kAppData = QStringLiteral("AppData");
const QString kDatabase = QStringLiteral("Database");
const QString kFirebird = QStringLiteral("Firebird");

// Bytes added to the archive sizes: 40 MiB, 100 MiB and 1000 MiB.
constexpr qint64 kProgramMargin = 41943040;
constexpr qint64 kAppDataMargin = 104857600;
constexpr qint64 kDatabaseMargin = 1048576000;

const QString kRed = QStringLiteral("color:red");
const QString kBlack = QStringLiteral("color:black;");

bool isFixedDrive(const QString &rootName)
{
    return ZrVolumes::driveType(rootName) == ZrVolumes::DriveFixed;
}

} // namespace

ZrChooseLocationPage::ZrChooseLocationPage(bool showHeaderLine, Setup::ZrSettings *settings,
                                           const QString *wizardTexts, ZrInstallLog *installLog,
                                           const QString &title, const QString &subTitle, QWidget *parent)
    : ZrBasePage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
    , m_introLabel(new ZrLabel(this))
    , m_groupBox(new ZrGroupBox(this))
    , m_gridLayout(new ZrGridLayout(m_groupBox))
    , m_programRow(new ZrPathSelectionWidget(m_groupBox))
    , m_appDataRow(new ZrPathSelectionWidget(m_groupBox))
    , m_databaseRow(new ZrPathSelectionWidget(m_groupBox))
    , m_firebirdRow(new ZrPathSelectionWidget(m_groupBox))
    , m_spaceWarningLabel(new ZrLabel(this))
    , m_defaultLinkLabel(new ZrLabel(m_groupBox))
    , m_firebirdSettings(new ZrFirebirdConfigWidget(this))
{
    m_programRow->setObjectName(QStringLiteral("programRow"));
    m_appDataRow->setObjectName(QStringLiteral("appDataRow"));
    m_databaseRow->setObjectName(QStringLiteral("databaseRow"));
    m_firebirdRow->setObjectName(QStringLiteral("firebirdRow"));
    m_spaceWarningLabel->setObjectName(QStringLiteral("spaceWarningLabel"));
    m_defaultLinkLabel->setObjectName(QStringLiteral("defaultLinkLabel"));

    m_introLabel->setWordWrap(true);
    m_introLabel->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(0, 0, 0, 7, m_introLabel));
    m_gridLayout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, m_gridLayout));
    m_spaceWarningLabel->setWordWrap(true);
    m_spaceWarningLabel->hide();
    m_defaultLinkLabel->setWordWrap(false);
    m_defaultLinkLabel->setTextFormat(Qt::RichText);
    m_defaultLinkLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external opening on, the label would follow the link itself and not emit linkActivated.
    m_defaultLinkLabel->setOpenExternalLinks(false);
    m_defaultLinkLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_layout->addWidget(m_introLabel);
    m_layout->addWidget(m_groupBox);
    m_layout->addWidget(m_spaceWarningLabel);
    m_layout->addWidget(m_firebirdSettings);
    m_layout->addItem(new QSpacerItem(-1, -1, QSizePolicy::Expanding, QSizePolicy::Expanding));
    m_gridLayout->addWidget(m_defaultLinkLabel, 0, 0, Qt::AlignRight);
    m_gridLayout->addWidget(m_programRow, 1, 0);
    m_gridLayout->addWidget(m_appDataRow, 2, 0);
    m_gridLayout->addWidget(m_databaseRow, 3, 0);
    m_gridLayout->addWidget(m_firebirdRow, 4, 0);

    m_firebirdSettings->setMode(0);
    m_firebirdSettings->hidePasswordSettings();

    connect(m_defaultLinkLabel, &ZrLabel::linkActivated, this, &ZrChooseLocationPage::setDefaultPath);
    for (ZrPathSelectionWidget *row : {m_programRow, m_appDataRow, m_databaseRow})
        connect(row, &ZrPathSelectionWidget::pathChangeFinished, this, &ZrChooseLocationPage::reloadPathInformation);
    if (m_settings->installFirebird())
        connect(m_firebirdRow, &ZrPathSelectionWidget::pathChangeFinished, this,
                &ZrChooseLocationPage::reloadPathInformation);
    // The base constructor ran only its own retranslateUi(), so this call fills the texts of this
    // page. It needs the labels and rows to exist already.
    retranslateUi();
}

ZrChooseLocationPage::~ZrChooseLocationPage() = default;

void ZrChooseLocationPage::retranslateUi()
{
    ZrBasePage::retranslateUi();
    m_introLabel->setText(tr("The Setup will install %1 in the following directory. To install %1 into a different "
                             "directory, click Browse and select another directory. Click Next to continue.")
                              .arg(m_settings->applicationName()));
    // The order is tied to the text table: entries 4 to 7 are the program, app data, database and
    // Firebird labels.
    const QList<ZrPathSelectionWidget *> rows{m_programRow, m_appDataRow, m_databaseRow, m_firebirdRow};
    for (int i = 0; i < rows.size(); ++i)
        rows.at(i)->setLabelText(m_wizardTexts[4 + i] + QLatin1Char(':'));
    // The target is never opened: a click only reaches setDefaultPath.
    m_defaultLinkLabel->setText(QStringLiteral("<a href=\"http://default\">%1</a>").arg(tr("Set directory to default")));
}

void ZrChooseLocationPage::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrChooseLocationPage::showPage",
           QStringLiteral("enter ZrChooseLocationPage::showPage()"));
    ZrBasePage::showPage();
    emit triggerRenameNextButton(nbNext);
    // The sizes have to be read before reloadPathInformation() below, whose sums use them.
    readRequiredSizes();
    m_programRow->setPath(m_settings->programPath());
    m_appDataRow->setPath(m_settings->appDataPath());
    m_databaseRow->setPath(m_settings->databasePath());
    for (ZrPathSelectionWidget *row : {m_programRow, m_appDataRow, m_databaseRow})
        row->setReadOnly(false);
    m_spaceWarningLabel->hide();
    const bool installFirebird = m_settings->installFirebird();
    m_firebirdSettings->setVisible(installFirebird);
    m_firebirdSettings->setPort(m_settings->firebirdPort(), !installFirebird);
    m_firebirdSettings->setEventPort(m_settings->firebirdEventPort(), !installFirebird);
    // Not editable, since reloadPathInformation() derives this path from the program path.
    m_firebirdRow->setReadOnly(true);
    reloadPathInformation();
    alignLabelWidths();
}

bool ZrChooseLocationPage::saveSettings()
{
    if (!validatePaths())
        return false;
    // cleanPath() drops a trailing slash, so D:/App/ is stored as D:/App and the names appended
    // below do not get a double slash.
    m_settings->setProgramPath(QDir::cleanPath(m_programRow->path()));
    m_settings->setAppDataPath(QDir::cleanPath(m_appDataRow->path()));
    m_settings->setDatabasePath(QDir::cleanPath(m_databaseRow->path()));
    if (m_settings->installFirebird())
        m_settings->setFirebirdPath(QDir::cleanPath(m_firebirdRow->path()));
    // Built from the stored path, so it has to follow setDatabasePath(): D:/App gives
    // D:/App/Database/Data/Data1.fdb.
    m_settings->setData1DatabaseFile(m_settings->databasePath() + QStringLiteral("/Database/Data/Data1.fdb"));
    m_settings->setFilesDatabaseFile(m_settings->databasePath() + QStringLiteral("/Database/Data/Files.fdb"));
    if (m_settings->installFirebird()) {
        if (!m_firebirdSettings->validate(true))
            return false;
        m_settings->setFirebirdPort(m_firebirdSettings->port());
        m_settings->setFirebirdEventPort(m_firebirdSettings->eventPort());
    }
    return true;
}

void ZrChooseLocationPage::setDefaultPath()
{
    // Edits not yet saved are lost, ports included, because showPage() reloads the rows and the
    // port fields from the settings.
    m_settings->resetDefaultPaths();
    showPage();
}

void ZrChooseLocationPage::readRequiredSizes()
{
    std::unique_ptr<ZrFileExtractor> extractor(createFileExtractor(m_wizardTexts, nullptr));
    // Without readable setup data the page still works, checking space against the sizes it had
    // before.
    if (!extractor) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrChooseLocationPage::readRequiredSizes",
               QStringLiteral("The setup data cannot be read, the required sizes stay, Program: %1, AppData: %2, "
                              "Database: %3"),
               m_programRequired, m_appDataRequired, m_databaseRequired);
        return;
    }
    // Summed in 64 bits: an archive near 4 GiB plus its margin must not wrap to a small number.
    for (const ZrArchiveInfo &archive : extractor->archiveList()) {
        // An archive without a known size keeps the earlier requirement instead of counting as
        // empty.
        if (!archive.size)
            continue;
        if (archive.name == kProgram)
            m_programRequired = qint64(*archive.size) + kProgramMargin;
        else if (archive.name == kAppData)
            m_appDataRequired = qint64(*archive.size) + kAppDataMargin;
        else if (archive.name == kDatabase)
            m_databaseRequired = qint64(*archive.size) + kDatabaseMargin;
    }
    extractor->close();
}

void ZrChooseLocationPage::reloadPathInformation()
{
    // Without clearing, addPath() would add the same requirements again on each edit.
    m_drives.clear();
    addPath(m_programRow->path(), kProgram);
    addPath(m_appDataRow->path(), kAppData);
    addPath(m_databaseRow->path(), kDatabase);
    if (m_settings->installFirebird()) {
        // With the program path D:/App this row shows D:/App/Program/Firebird_3_0.
        m_firebirdRow->setPath(m_programRow->path() + QStringLiteral("/Program/Firebird_3_0"));
        m_firebirdRow->setStyleSheet(kBlack);
    }
    // The result is dropped here: a shortage shows the warning but leaves Next usable, and
    // validatePaths() refuses later.
    checkFreeSpace();
}

// A path without a mount gives an empty name, so several such paths share one entry in m_drives.
QString ZrChooseLocationPage::rootNameOf(const QString &path)
{
    const auto mount = ZrVolumes::mountOf(path);
    return mount ? mount->mountPoint : QString();
}

// Folders on the same drive share one entry, so their needs are summed before the comparison. A 60
// MiB Program archive and a 200 MiB AppData archive on one drive need 60 + 40 + 200 + 100 = 400
// MiB together; checked apart, as 100 and 300 MiB, both would pass with 350 MiB free.
void ZrChooseLocationPage::addPath(const QString &path, const QString &kind)
{
    const QString root = rootNameOf(path);
    ZrPathSelectionWidget *row = rowFor(kind);
    for (DriveSpace &drive : m_drives) {
        if (drive.rootName == root) {
            drive.requiredBytes += requiredSizeFor(kind);
            if (row && !drive.rows.contains(row))
                drive.rows.append(row);
            return;
        }
    }
    DriveSpace drive;
    drive.rootName = root;
    drive.requiredBytes = requiredSizeFor(kind);
    if (row)
        drive.rows.append(row);
    m_drives.append(drive);
}

qint64 ZrChooseLocationPage::requiredSizeFor(const QString &kind) const
{
    if (kind == kProgram)
        return m_programRequired;
    if (kind == kAppData)
        return m_appDataRequired;
    if (kind == kDatabase)
        return m_databaseRequired;
    return 0;
}

ZrPathSelectionWidget *ZrChooseLocationPage::rowFor(const QString &kind) const
{
    if (kind == kProgram)
        return m_programRow;
    if (kind == kAppData)
        return m_appDataRow;
    if (kind == kDatabase)
        return m_databaseRow;
    if (kind == kFirebird)
        return m_firebirdRow;
    return nullptr;
}

bool ZrChooseLocationPage::checkFreeSpace()
{
    m_spaceWarningLabel->setText(QString());
    m_spaceWarningLabel->hide();
    bool ok = true;
    for (DriveSpace &drive : m_drives) {
        qint64 free = 0, total = 0, totalFree = 0;
        // A failed query counts as no free space, so a drive cannot pass the check unmeasured.
        if (!ZrGetDiskFreeSpace(drive.rootName, free, total, totalFree))
            free = 0;
        // A drive that is not fixed and reports nothing free ends the check without a warning
        // line, leaving the later drives unexamined. validatePaths() rejects drives that are not
        // fixed before it gets here, with its own message.
        if (free == 0 && !isFixedDrive(drive.rootName)) {
            markDrives();
            return false;
        }
        // The free space must be larger than the requirement; an exact match counts as too little.
        if (free > drive.requiredBytes)
            continue;
        ok = false;
        drive.enoughSpace = false;
        const QString line = tr("<font color='red'>There is not enough space on '%1'!</font> (<b>Required:</b> %2 "
                                "<b>Available:</b> %3)")
                                 .arg(drive.rootName, BytesToReadableFormat(drive.requiredBytes, 2),
                                      BytesToReadableFormat(free, 2));
        // isHidden() tells whether the label itself was hidden, even while the page is not on
        // screen, where isVisible() would be false either way.
        if (!line.isEmpty() && m_spaceWarningLabel->isHidden())
            m_spaceWarningLabel->show();
        m_spaceWarningLabel->setText(m_spaceWarningLabel->text() + line);
    }
    markDrives();
    return ok;
}

void ZrChooseLocationPage::markDrives()
{
    for (const DriveSpace &drive : qAsConst(m_drives)) {
        for (ZrPathSelectionWidget *row : drive.rows)
            row->setStyleSheet(drive.enoughSpace ? QString() : kRed);
    }
}

// Runs the checks in stages and stops at the first stage that fails: fixed drives, free space,
// illegal characters, then folders that must be empty. The user therefore gets one message box per
// attempt.
bool ZrChooseLocationPage::validatePaths()
{
    const bool installFirebird = m_settings->installFirebird();
    QList<ZrPathSelectionWidget *> rows{m_programRow, m_appDataRow, m_databaseRow, m_firebirdRow};
    for (ZrPathSelectionWidget *row : rows)
        row->setStyleSheet(kBlack);

    // The Firebird row names a folder of the installation only when the installer brings the server.
    if (!installFirebird)
        rows.removeLast();
    const bool allFixed = std::all_of(rows.cbegin(), rows.cend(), [](const ZrPathSelectionWidget *row) {
        return isFixedDrive(rootNameOf(row->path()));
    });
    if (!allFixed) {
        ZrInformation(this, QString(), tr("It is only allowed to install on hard drives."), Zr::Ok, Zr::Ok);
        for (ZrPathSelectionWidget *row : rows)
            row->setStyleSheet(isFixedDrive(rootNameOf(row->path())) ? kBlack : kRed);
        return false;
    }

    if (!checkFreeSpace()) {
        ZrInformation(this, QString(), m_spaceWarningLabel->text(), Zr::Ok, Zr::Ok);
        return false;
    }

    QStringList errors;
    const QList<QPair<ZrPathSelectionWidget *, QString>> kinds{
        {m_programRow, tr("program")}, {m_appDataRow, tr("app data")}, {m_databaseRow, tr("database")}};
    for (const auto &[row, kind] : kinds) {
        const QString path = row->path();
        const QList<int> positions = FindIllegalPathCharacters(path);
        if (!positions.isEmpty()) {
            errors << tr("The path <b>%1</b> contains illegal characters:<br>%2").arg(kind, highlightCharacters(path, positions));
            row->setStyleSheet(kRed);
        }
    }
    // Colours the row without a message of its own: its path is built from the program path, whose
    // check above reports the bad characters.
    if (!FindIllegalPathCharacters(m_firebirdRow->path()).isEmpty() && installFirebird)
        m_firebirdRow->setStyleSheet(kRed);

    // Folder contents are read only after the paths have passed the character check.
    if (errors.isEmpty()) {
        auto isNotEmpty = [](const QString &path) {
            // QDir treats an empty path as the current directory, hence the first test. A folder
            // that does not exist yet lists no entries and passes.
            return !path.isEmpty() && !QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted).isEmpty();
        };
        for (const auto &[row, kind] : kinds) {
            if (isNotEmpty(row->path())) {
                errors << tr("The path <b>%1</b> is not empty:<br>%2").arg(kind, row->path());
                row->setStyleSheet(kRed);
            }
        }
        if (isNotEmpty(m_firebirdRow->path()))
            m_firebirdRow->setStyleSheet(kRed);
    }

    if (errors.isEmpty())
        return true;
    ZrCritical(this, QString(), errors.join(QStringLiteral("<br><br>")), Zr::Ok, Zr::Ok);
    return false;
}

// Wraps the characters at the given positions in bold red and copies the text between them. For
// C:/a?b* with positions 4 and 6 it copies C:/a, marks ?, copies b and marks *. The positions must
// rise strictly: a repeated one gives a length of -1, which QString::mid() reads as the whole
// rest.
QString ZrChooseLocationPage::highlightCharacters(const QString &text, const QList<int> &positions)
{
    QString result;
    int from = 0;
    for (int position : positions) {
        result += text.mid(from, position - from) + QStringLiteral("<b style='color:red'>") + text.mid(position, 1)
                  + QStringLiteral("</b>");
        from = position + 1;
    }
    return result + text.mid(from);
}

void ZrChooseLocationPage::alignLabelWidths()
{
    // Two passes, since the widest label, the Firebird one included, must be known before any
    // width is set.
    int width = 0;
    for (const ZrPathSelectionWidget *row : {m_programRow, m_appDataRow, m_databaseRow, m_firebirdRow})
        width = std::max(width, row->labelWidth());
    for (ZrPathSelectionWidget *row : {m_programRow, m_appDataRow, m_databaseRow, m_firebirdRow})
        row->setLabelWidth(width);
}
