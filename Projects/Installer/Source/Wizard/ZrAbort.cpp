/*
 * Builds the message a user sees after cancelling the wizard: a heading and a paragraph in a
 * vertical layout. The constructor arranges empty labels, and retranslateUi() fills them from the
 * settings' product name and setup type. It must therefore run before the view is shown, and again
 * when the language or those settings change.
 */
#include "ZrAbort.h"

#include "SetupZrSettings.h"
#include "ZrFinishPage.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrVBoxLayout.h"

#include <QCoreApplication>
#include <QSpacerItem>

ZrAbort::ZrAbort(Setup::ZrSettings *settings, const QString *wizardTexts, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_wizardTexts(wizardTexts)
    , m_layout(new ZrVBoxLayout(this))
    , m_title(new ZrLabel(this))
    , m_text(new ZrLabel(this))
{
    m_layout->addItem(new QSpacerItem(-1, ZrHighDpi::getDpiAdjustedHeight(30, this), QSizePolicy::Expanding,
                                      QSizePolicy::Preferred));
    m_title->setDpiAwareContentsMargins(0, 0, 0, 30);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_title->setWordWrap(true);
    m_text->setWordWrap(true);
    m_layout->addWidget(m_title);
    m_layout->addWidget(m_text);
    m_layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

void ZrAbort::retranslateUi()
{
    // The class has no Q_OBJECT, so a plain tr() would search the QWidget context; the lambda
    // names ZrAbort instead.
    const auto tr = [](const char *text) { return QCoreApplication::translate("ZrAbort", text); };
    m_title->setText(QStringLiteral("<h2>") + tr("The wizard was canceled") + QStringLiteral("</h2>"));
    m_text->setText(tr("The wizard was canceled before the %1 %2 was finished.")
                        .arg(m_settings->applicationName(), finishKindWord(m_settings->setupType()))
                    + QStringLiteral("\r\n") + tr("If you want to install it later, start it again.")
                    + QStringLiteral("\r\n\r\n") + tr("Click Close to exit the setup wizard now."));
}
