/*
 * Builds the welcome page from a title label, a rich text label and a spacer below them. The
 * constructor sets up the layout and then calls retranslateUi(), which composes both texts afresh
 * from the settings and the support contact constants. The page takes no input; showing it also
 * starts the graphics driver check.
 */
#include "ZrWelcomePage.h"

#include "SetupZrSettings.h"
#include "ZrGraphicsDriverCheck.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrMaker.h"
#include "ZrVBoxLayout.h"

#include <QSpacerItem>

namespace {

// The text is escaped for display, while the target goes in as it is and must be a complete
// address with its scheme. Both are filled in by one arg() call, so a percent sequence in the
// target is not taken for a placeholder.
QString link(const QString &target, const QString &text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text.toHtmlEscaped());
}

} // namespace

ZrWelcomePage::ZrWelcomePage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                             ZrInstallLog *installLog, const QString &title, const QString &subTitle, QWidget *parent)
    : ZrBasePage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
    , m_title(new ZrLabel(this))
    , m_text(new ZrLabel(this))
{
    m_title->setWordWrap(true);
    m_text->setWordWrap(true);
    m_text->setDpiAwareContentsMargins(0, 50, 0, 0);
    // The text contains links and lists, so its format is set outright instead of being detected.
    // With external links enabled, a click goes to the desktop's handler for web, telephone or
    // mail addresses.
    m_text->setTextFormat(Qt::RichText);
    m_text->setOpenExternalLinks(true);
    m_layout->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(30, 30, 30, 0, this));
    m_layout->addWidget(m_title);
    m_layout->addWidget(m_text);
    // The spacer takes the height left over and so keeps both labels at the top.
    m_layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    // Needs both labels to exist already. In a constructor this call runs this class's version,
    // even if a derived class overrides it.
    retranslateUi();
}

void ZrWelcomePage::showEvent(QShowEvent *event)
{
    ZrBasePage::showEvent(event);
    ShowIntelGraphicsDriverBugMessageBoxIfNeeded(this);
}

// There is no input to store, so saving cannot fail.
bool ZrWelcomePage::saveSettings()
{
    return true;
}

void ZrWelcomePage::retranslateUi()
{
    ZrBasePage::retranslateUi();

    // Name, version and setup type are read on every call; after a change of them the labels
    // follow when this method runs again.
    const QString name = m_settings->applicationName();
    const QString version = m_settings->productVersion();
    QString title;
    QString greeting;
    switch (m_settings->setupType()) {
    case stUninstall:
        title = tr("Welcome to %1 uninstall wizard").arg(name);
        greeting = tr("This wizard will help you to uninstall %1 %2").arg(name, version);
        break;
    // The update texts take name and version as one ready string from the settings; the other
    // cases insert the two separately or use the name alone.
    case stUpdate:
        title = tr("Welcome to %1 update wizard").arg(m_settings->productNameAndVersion());
        greeting = tr("This wizard will help you to update %1").arg(m_settings->productNameAndVersion());
        break;
    case stWorkstationsInstall:
        title = tr("Welcome to %1 workstation setup wizard").arg(name);
        greeting = tr("This wizard will help you to install %1 %2").arg(name, version);
        break;
    case stWorkstationUninstall:
        title = tr("Welcome to %1 workstation uninstall wizard").arg(name);
        greeting = tr("This wizard will help you to uninstall %1 %2").arg(name, version);
        break;
    case stWorkstationUpdate:
        title = tr("Welcome to %1 workstation update wizard").arg(name);
        greeting = tr("This wizard will help you to update %1 %2").arg(name, version);
        break;
    // Any setup type not listed above is greeted as a new installation.
    default:
        title = tr("Welcome to the Corvella world");
        greeting = tr("This wizard will help you to install %1 %2").arg(name, version);
        break;
    }
    m_title->setText(QStringLiteral("<h2>%1</h2>").arg(title));

    const QString telephone = QString::fromLatin1(ZrMaker::SupportTelephone);
    const QString email = QString::fromLatin1(ZrMaker::SupportEmail);
    // The greetings carry no full stop of their own; it is added here for all cases.
    QString text = QStringLiteral("%1.<br/>").arg(greeting);
    text += QStringLiteral("<br/>")
            + tr("Before you continue with the installation, we strongly recommend that you close all running Windows "
                 "programs.")
            + QLatin1Char(' ');
    // The sentence is translated in pieces around the link. The spaces at the ends of the pieces
    // separate it from its neighbours, so a translation has to keep them.
    text += tr("Please also refer to the ")
            + link(QString::fromLatin1(ZrMaker::ManualsPage), tr("installation instructions"))
            + tr(" in the appropriate manual for your project.") + QLatin1Char(' ');
    text += tr("If you need our support to respond to messages from your ")
            + link(QString::fromLatin1(ZrMaker::VirusScannerPage), tr("virus scanner"))
            + tr(" or for any other reason, give us a call.");
    // The number is shown with its spaces but dialled without them: 12 34 56 becomes tel:123456.
    // remove() changes the string it is called on, hence the temporary copy.
    text += QStringLiteral("<ul><li>") + tr("Tel.: ")
            + link(QStringLiteral("tel:") + QString(telephone).remove(QLatin1Char(' ')), telephone)
            + QStringLiteral("</li></ul>");
    text += tr("If you have started the installation outside of our business hours, please take screenshots of the "
               "messages and send them to us by e-mail together with your questions and contact details and we will "
               "call you back as soon as possible.");
    text += QStringLiteral("<ul><li>") + tr("E-Mail: ") + link(QStringLiteral("mailto:") + email, email)
            + QStringLiteral("</li></ul>");
    // The bold tag is part of the translated text, and translations need to carry it too.
    text += tr("Click <b>Next</b> to continue.");
    m_text->setText(text);
}
