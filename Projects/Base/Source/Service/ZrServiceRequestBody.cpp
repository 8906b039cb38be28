/*
 * Joins a stored version and a translated label into the text of a support request, with the label
 * renewed on language and locale events.
 */
#include "ZrServiceRequestBody.h"

#include <QEvent>

ZrServiceRequestBody::ZrServiceRequestBody(const ZrVersion &version)
    : m_version(version)
{
    retranslateUi();
}

ZrServiceRequestBody::~ZrServiceRequestBody() = default;

QString ZrServiceRequestBody::bodyText() const
{
    const QString lineBreak = QStringLiteral("\r\n ");
    // The breaks use CR LF, the form a mailto body expects once encoded.
    return lineBreak.repeated(8) + QString(51, QLatin1Char('-')) + QStringLiteral("  ") + lineBreak
        + m_versionLabel + QStringLiteral("    ") + m_version.readable();
}

void ZrServiceRequestBody::retranslateUi()
{
    m_versionLabel = tr("Version:");
}

void ZrServiceRequestBody::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
