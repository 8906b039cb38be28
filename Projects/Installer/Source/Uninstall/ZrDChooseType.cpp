/*
 * Offers two link buttons that decide how much the uninstall removes. Each handler stores its
 * choice in m_uninstallType before it emits triggerNextPage, and saveSettings copies that value
 * into the shared settings, where ZrDInstallPage::removeFiles reads it to decide on the user data
 * and database folders. The Next button is switched off whenever the page is shown, since the
 * click on a choice moves the wizard on.
 */
#include "ZrDChooseType.h"

#include "SetupZrSettings.h"
#include "ZrHighDpi.h"
#include "ZrIcon.h"
#include "ZrLogger.h"
#include "ZrVBoxLayout.h"

#include <QCommandLinkButton>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

} // namespace

ZrDChooseType::ZrDChooseType(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                             ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                             QWidget *parent)
    : ZrBasePage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
    , m_programOnlyButton(new QCommandLinkButton(this))
    , m_allDataButton(new QCommandLinkButton(this))
{
    const QIcon icon = ZrIcon::FromStock(QStringLiteral("action-delete"), 16);
    m_programOnlyButton->setIcon(icon);
    m_allDataButton->setIcon(icon);
    const int spacing = ZrHighDpi::getDpiAdjustedHeight(80, this);
    m_layout->addItem(new QSpacerItem(-1, spacing, QSizePolicy::Preferred, QSizePolicy::Fixed));
    m_layout->addWidget(m_programOnlyButton);
    m_layout->addWidget(m_allDataButton);
    m_layout->addItem(new QSpacerItem(-1, spacing, QSizePolicy::Preferred, QSizePolicy::Fixed));
    connect(m_programOnlyButton, &QCommandLinkButton::clicked, this, &ZrDChooseType::goCustomUninstall);
    connect(m_allDataButton, &QCommandLinkButton::clicked, this, &ZrDChooseType::goFullUninstall);
    // The buttons have no text until this call. Inside a constructor the virtual call runs this
    // class's version, even when a derived page is being built.
    retranslateUi();
}

ZrDChooseType::~ZrDChooseType()
{
    // Deleting a child takes it out of its parent's list, so the QWidget destructor does not
    // delete it a second time.
    delete m_allDataButton;
    delete m_programOnlyButton;
}

bool ZrDChooseType::saveSettings()
{
    m_settings->setInstallType(m_uninstallType);
    return true;
}

void ZrDChooseType::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrDChooseType::showPage", QStringLiteral("enter ZrDChooseType::showPage()"));
    emit changeNextButton(false);
}

void ZrDChooseType::retranslateUi()
{
    m_programOnlyButton->setText(tr("Remove only program data"));
    m_programOnlyButton->setDescription(tr("Remove only the program. Databse and user data will be ignored."));
    m_allDataButton->setText(tr("Remove program and user data"));
    m_allDataButton->setDescription(tr("Remove database, program and user data from your system."));
}

void ZrDChooseType::goCustomUninstall()
{
    m_uninstallType = 1;
    emit triggerNextPage();
}

void ZrDChooseType::goFullUninstall()
{
    const QString name = m_settings->applicationName();
    const int answer = QMessageBox::critical(
        this, tr("%1 Setup").arg(name),
        tr("You loose all your settings, databases and symbols!!!") + QStringLiteral("\r\n")
            + tr("Are you sure you want to uninstall %1 complete?").arg(name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // Anything but Yes, closing the box included, keeps the page open and leaves m_uninstallType
    // as it was.
    if (answer != QMessageBox::Yes)
        return;
    m_uninstallType = 0;
    emit triggerNextPage();
}
