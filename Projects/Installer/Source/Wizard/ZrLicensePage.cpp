/*
 * Shows the licence text and ties the Next button to the acceptance check box. The settings hold
 * the accepted state: the box is filled from them once, each change is written straight back, and
 * showPage reads them again to set the button.
 */
#include "ZrLicensePage.h"

#include "SetupZrSettings.h"
#include "ZrHighDpi.h"
#include "ZrLogger.h"
#include "ZrTextFiles.h"
#include "ZrVBoxLayout.h"

#include <QCheckBox>
#include <QSpacerItem>
#include <QTextEdit>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

} // namespace

ZrLicensePage::ZrLicensePage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                             ZrInstallLog *installLog, const QString &title, const QString &subTitle, QWidget *parent)
    : ZrBasePage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
    , m_text(new QTextEdit(this))
    , m_accept(new QCheckBox(this))
{
    m_text->setReadOnly(true);
    // Set before the signal is connected, so filling in the stored state does not run
    // changeAccept.
    m_accept->setChecked(settings->agreementAccepted());
    m_layout->addItem(new QSpacerItem(-1, ZrHighDpi::getDpiAdjustedHeight(10, this), QSizePolicy::Fixed,
                                      QSizePolicy::Fixed));
    m_layout->addWidget(m_text);
    m_layout->addWidget(m_accept);
    connect(m_accept, &QCheckBox::stateChanged, this, &ZrLicensePage::changeAccept);
    retranslateUi();
}

// Nothing is left to store, as changeAccept writes each change at once.
bool ZrLicensePage::saveSettings()
{
    return true;
}

void ZrLicensePage::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrLicensePage::showPage", QStringLiteral("enter ZrLicensePage::showPage()"));
    emit changeNextButton(m_settings->agreementAccepted());
    m_text->setFocus();
}

void ZrLicensePage::retranslateUi()
{
    ZrBasePage::retranslateUi();
    // The resource path itself goes through tr(), so a translation can name the licence file of
    // its own language.
    m_text->setText(ReadTextFile(tr(":/texts/License_en.txt", "Current locate")));
    m_accept->setText(tr("I a&ccept the terms in the licence"));
}

void ZrLicensePage::changeAccept(int state)
{
    const bool accepted = state != Qt::Unchecked;
    m_settings->setAgreementAccepted(accepted);
    emit changeNextButton(accepted);
}
