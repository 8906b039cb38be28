/*
 * Gets the path of the server share from the user and, once it passes a check, copies the server's
 * database settings out of it. The path travels from a preset file into the settings during
 * construction, from there into the edit field whenever the page is shown, and back into the
 * settings when saveSettings accepts it. An error text stays below the field until the field's
 * text changes. Without a valid share and a readable "Workstation.ini" in it, saveSettings returns
 * false.
 */
#include "ZrWorkstationChooseShare.h"

#include "SetupZrSettings.h"
#include "ZrCoreApplication.h"
#include "ZrCorvellaConfigFile.h"
#include "ZrEnvironment.h"
#include "ZrEnvironmentInfo.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrLogger.h"
#include "ZrOS.h"
#include "ZrSettingsBuffer.h"
#include "ZrVBoxLayout.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSpacerItem>
#include <QTextStream>
#include <QToolButton>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

} // namespace

ZrWorkstationChooseShare::ZrWorkstationChooseShare(Setup::ZrSettings *settings, const QString *wizardTexts,
                                                   ZrInstallLog *installLog, QWidget *parent)
    : ZrBasePage(true, settings, wizardTexts, installLog, QString(), QString(), parent)
    , m_infoLabel(new ZrLabel(this))
    , m_shareRow(new ZrHBoxLayout)
    , m_shareLabel(new ZrLabel(this))
    , m_shareField(new QLineEdit(this))
    , m_browseButton(new QToolButton(this))
    , m_messageLabel(new ZrLabel(this))
{
    m_infoLabel->setWordWrap(true);
    m_messageLabel->setWordWrap(true);
    m_browseButton->setText(QStringLiteral("..."));

    m_layout->addItem(new QSpacerItem(-1, ZrHighDpi::getDpiAdjustedHeight(20, this), QSizePolicy::Fixed,
                                      QSizePolicy::Fixed));
    m_layout->addWidget(m_infoLabel);
    m_shareRow->addWidget(m_shareLabel);
    m_shareRow->addWidget(m_shareField);
    m_shareRow->addWidget(m_browseButton);
    m_layout->addLayout(m_shareRow);
    m_layout->addWidget(m_messageLabel);
    m_layout->addItem(new QSpacerItem(-1, -1, QSizePolicy::Expanding, QSizePolicy::Expanding));

    connect(m_browseButton, &QToolButton::clicked, this, &ZrWorkstationChooseShare::browseShare);
    connect(m_shareField, &QLineEdit::textChanged, this, &ZrWorkstationChooseShare::shareChanged);
    // Lets an emitted errorMessage end up in the same label as the page's own messages.
    connect(this, &ZrWorkstationChooseShare::errorMessage, this, &ZrWorkstationChooseShare::showMessage);

    // Fills the settings only. The edit field gets the value in showPage.
    readPresetShare();
    retranslateUi();
    emit changeNextButton(true);
}

ZrWorkstationChooseShare::~ZrWorkstationChooseShare() = default;

void ZrWorkstationChooseShare::retranslateUi()
{
    ZrBasePage::retranslateUi();
    m_shareLabel->setText(tr("%1 share").arg(m_settings->applicationName()));
    m_infoLabel->setText(tr("Please choose the server in your network environment where %1 %2 is installed. Then you "
                            "have to choose the share named eg. CorvellaProgram.")
                             .arg(m_settings->applicationName(), m_settings->productVersion()));
}

// When an existing installation was chosen before, its share is already in the settings and there
// is nothing to ask.
bool ZrWorkstationChooseShare::isPageActive(bool)
{
    return !m_settings->updateExistingWorkstation();
}

void ZrWorkstationChooseShare::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrWorkstationChooseShare::showPage",
           QStringLiteral("enter ZrWorkstationChooseShare::showPage()"));
    emit triggerRenameNextButton(nbNext);
    emit changeNextButton(true);
    // If this changes the text, textChanged fires and shareChanged removes a message left from an
    // earlier visit.
    m_shareField->setText(m_settings->serverShare());
}

// A missing file or an empty value leaves the share in the settings as it was. If several lines
// carry the key, the last one counts.
void ZrWorkstationChooseShare::readPresetShare()
{
    QFile file(QDir::currentPath() + QStringLiteral("/WorkstationSetup.ini"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString share;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        // Strips the indentation, so that the key is found at the start of the line. "
        // CorvellaRoradiShare = /mnt/prog" yields "/mnt/prog" after the cut at the equals sign and
        // the trim.
        const QString line = stream.readLine().simplified();
        if (line.startsWith(QLatin1String("CorvellaRoradiShare")))
            share = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    }
    if (!share.isEmpty())
        m_settings->setServerShare(share);
}

// One missing file is enough to fail, and the program's version is read only after all four names
// were found.
bool ZrWorkstationChooseShare::isValidShare(const QString &share)
{
    for (const char *name : {"libZrCore.so", "libZrControls.so", "CorvellaRoradi", "Workstation.ini"}) {
        if (!QFile::exists(share + QLatin1Char('/') + QLatin1String(name)))
            return false;
    }
    const auto version = ZrOS::GetApplicationVersionInfo(share + QStringLiteral("/CorvellaRoradi"));
    // The optional is tested first because a program without readable version information leaves
    // it empty. Only the first two numbers count: 7.4 passes with whatever follows, 7.5 does not.
    return version && std::get<0>(*version) == 7 && std::get<1>(*version) == 4;
}

// Stores the share first, then what the server's files say. The share check and the opening of
// "Workstation.ini" decide about the result, while the login part at the end is optional.
bool ZrWorkstationChooseShare::saveSettings()
{
    const QString share = m_shareField->text();
    if (share.isEmpty() || !isValidShare(share)) {
        showMessage(tr("The share your have choosen is not a valid %1 share. Please correct your input.")
                        .arg(m_settings->productNameAndVersion()));
        return false;
    }
    m_settings->setServerShare(share);

    ZrCorvellaConfigFile serverConfig;
    // The check above proved that the file exists, not that it can be opened.
    if (!serverConfig.open(share + QStringLiteral("/Workstation.ini")))
        return false;
    m_settings->setData1DatabaseFile(serverConfig.mainDbPath());
    m_settings->setFilesDatabaseFile(serverConfig.filesDbPath());
    m_settings->setAppDataShareName(serverConfig.appDataPath());

    ZrCoreApplication *application = ZrCoreApplication::instance();
    // Stays null without an application object or with an environment of another type. The login
    // values are then skipped and the method still succeeds.
    auto *environment = application ? dynamic_cast<ZrEnvironment *>(application->environment()) : nullptr;
    if (environment) {
        const QString roradiIni = share + QStringLiteral("/CorvellaRoradi.ini");
        // The path is handed over whether or not the file exists. The environment gets it with
        // native separators, while QFile below works with the form using slashes.
        environment->setEnvironment(QDir::toNativeSeparators(roradiIni), eiRoradiIni);
        QFile file(roradiIni);
        // If the file cannot be read, the user name and password already in the environment
        // remain.
        if (file.exists() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // Latin-1 maps each byte to exactly one character, so decoding cannot fail or lose
            // bytes.
            const QString content = QString::fromLatin1(file.readAll());
            const QString section = QStringLiteral("Firebird");
            environment->setEnvironment(
                ZrSettingsBuffer::readValue(content, section, QStringLiteral("UserName"), QString()).toString(),
                eiDatabaseUserName);
            // The stored (encrypted) form, passed on as it is.
            environment->setEnvironment(
                ZrSettingsBuffer::readValue(content, section, QStringLiteral("Password"), QString()).toString(),
                eiDatabasePassword);
        }
    }
    return true;
}

// A cancelled dialog returns an empty string, and the field then keeps its text. A chosen folder
// is not checked here but in saveSettings.
void ZrWorkstationChooseShare::browseShare()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("%1 Share").arg(m_settings->applicationName()), QStringLiteral("."), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        m_shareField->setText(QDir::toNativeSeparators(folder));
}

// Runs for typed text and for setText() alike, because a message about the previous path no longer
// applies. The text kept for lastMessage() is not touched.
void ZrWorkstationChooseShare::shareChanged()
{
    m_messageLabel->clear();
}

void ZrWorkstationChooseShare::showMessage(QString aMessage)
{
    // Remembered even when empty, so lastMessage() returns the argument of the latest call.
    m_lastMessage = aMessage;
    if (aMessage.isEmpty())
        m_messageLabel->clear();
    else
        m_messageLabel->setText(QStringLiteral("<ul type='circle'><li style='color:red'><b>%1</b></li></lu>").arg(aMessage));
}
