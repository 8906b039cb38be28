/*
 * Shows the result of a successful run and can offer to start the product. retranslateUi() fills
 * the texts, while showPage() decides by setup type and share setting whether the checkbox
 * appears. The choice lives in the settings as startProductOnFinish: showPage() loads it into the
 * box, and the box's stateChanged signal writes it back.
 */
#include "ZrCancel.h"

#include "SetupZrSettings.h"
#include "ZrFinishPage.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrLogger.h"
#include "ZrVBoxLayout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSpacerItem>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

} // namespace

ZrCancel::ZrCancel(Setup::ZrSettings *settings, const QString *wizardTexts, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_wizardTexts(wizardTexts)
    , m_layout(new ZrVBoxLayout(this))
    , m_title(new ZrLabel(this))
    , m_text(new ZrLabel(this))
    , m_grid(new QGridLayout)
    , m_startBox(new QCheckBox(this))
{
    m_title->setStyleSheet(QStringLiteral("font-size:%1px;").arg(ZrHighDpi::getDpiAdjustedFontSize(16, this)));
    m_title->setDpiAwareContentsMargins(0, 11, 0, 10);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_title->setWordWrap(true);
    m_text->setDpiAwareContentsMargins(0, 0, 0, 100);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Column 0 holds only this spacer, so the checkbox in column 1 is indented by about 150 scaled
    // pixels.
    m_grid->addItem(new QSpacerItem(ZrHighDpi::getDpiAdjustedWidth(150, this), -1, QSizePolicy::Preferred,
                                    QSizePolicy::Expanding),
                    0, 0, 4, 1);
    m_grid->addWidget(m_startBox, 0, 1);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_title);
    m_layout->addWidget(m_text);
    m_layout->addLayout(m_grid);
    m_layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    m_layout->setMargin(ZrHighDpi::getDpiAdjustedMargin(0, this));
    connect(m_startBox, &QCheckBox::stateChanged, this, &ZrCancel::changeStateCorvellaRoradi);
}

void ZrCancel::retranslateUi()
{
    const QString name = m_settings->applicationName();
    const QString kind = finishKindWord(m_settings->setupType());
    m_title->setText(QStringLiteral("<b>") + tr("Finishing the %1 %2").arg(name, kind) + QStringLiteral("</b>"));
    m_text->setText(tr("The %1 %2 was successful.").arg(name, kind) + QStringLiteral("\r\n\r\n")
                    + tr("Click Finish to exit this wizard."));
    m_startBox->setText(tr("&Start %1").arg(name));
}

void ZrCancel::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrCancel::showPage", QStringLiteral("enter ZrCancel::showPage()"));
    m_startBox->hide();
    const ZrSetupType type = m_settings->setupType();
    // Other setup types leave with the box hidden and the stored choice unchanged.
    if (type != stInstall && type != stUpgrade && type != stWorkstationsInstall)
        return;
    if (m_settings->createShares() && type != stWorkstationsInstall) {
        // Set directly because setChecked(false) emits no stateChanged when the box is already
        // clear. An stUpgrade run with createShares() lands here, while stWorkstationsInstall with
        // createShares() still gets the box.
        m_settings->setStartProductOnFinish(false);
        m_startBox->setChecked(false);
        return;
    }
    m_startBox->setChecked(m_settings->startProductOnFinish());
    m_startBox->show();
}

void ZrCancel::changeStateCorvellaRoradi(int checked)
{
    // Qt sends a check state, 0 for unchecked and 2 for checked, so any nonzero value counts as
    // yes.
    m_settings->setStartProductOnFinish(checked != 0);
}
